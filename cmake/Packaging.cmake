# What an installed game carries beside its programs and data (menu entry, icons,
# metadata, manual pages, copyright and changelog), and the Debian package CPack makes of
# it all: `cpack -G DEB` in the build folder, after the build.
set(_pkg "${CMAKE_SOURCE_DIR}/packaging")
set(_out "${CMAKE_BINARY_DIR}/packaging")
set(_docdir "${CMAKE_INSTALL_DATADIR}/doc/${VL_PRODUCT_EXECUTABLE}")
file(MAKE_DIRECTORY "${_out}")

# Texts for an XML document and for a desktop entry.
function(vl_xml_escape var text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(vl_desktop_escape var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

string(TIMESTAMP VL_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP _changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
# The engine's code is MIT ("Expat" in a Debian copyright file); a product's own files are
# under the licence its product.json names.
set(VL_PACKAGE_LICENSE "MIT")
if(VL_PRODUCT_DIR AND NOT VL_PRODUCT_LICENSE STREQUAL "MIT")
  set(VL_PACKAGE_LICENSE "MIT AND ${VL_PRODUCT_LICENSE}")
endif()
vl_xml_escape(VL_XML_NAME "${VL_PRODUCT_NAME}")
vl_xml_escape(VL_XML_SUMMARY "${VL_PRODUCT_SUMMARY}")
vl_xml_escape(VL_XML_DESCRIPTION "${VL_PRODUCT_DESCRIPTION}")
vl_xml_escape(VL_XML_MAKER "${VL_PRODUCT_MAKER}")
set(VL_XML_HOMEPAGE "")
if(VL_PRODUCT_HOMEPAGE)
  vl_xml_escape(_url "${VL_PRODUCT_HOMEPAGE}")
  set(VL_XML_HOMEPAGE "  <url type=\"homepage\">${_url}</url>\n")
endif()
vl_desktop_escape(VL_DESKTOP_NAME "${VL_PRODUCT_NAME}")
vl_desktop_escape(VL_DESKTOP_SUMMARY "${VL_PRODUCT_SUMMARY}")

# The licence text as a copyright file's paragraph: each line indented, blank lines " .".
file(STRINGS "${CMAKE_SOURCE_DIR}/LICENSE" _license_lines)
list(FILTER _license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(VL_LICENSE_TEXT "")
set(_started FALSE)
foreach(_line IN LISTS _license_lines)
  if(_line STREQUAL "" AND NOT _started)
    continue()
  endif()
  set(_started TRUE)
  if(_line STREQUAL "")
    string(APPEND VL_LICENSE_TEXT " .\n")
  else()
    string(APPEND VL_LICENSE_TEXT " ${_line}\n")
  endif()
endforeach()
set(VL_COPYRIGHT_PRODUCT "")
if(VL_PRODUCT_DIR)
  set(_product_license "${VL_PRODUCT_LICENSE}")
  if(_product_license STREQUAL "MIT")
    set(_product_license "Expat")
  endif()
  set(VL_COPYRIGHT_PRODUCT "\nFiles: usr/share/games/${VL_PRODUCT_EXECUTABLE}/*\nCopyright: ${VL_PRODUCT_MAKER}\n")
  string(APPEND VL_COPYRIGHT_PRODUCT "License: ${_product_license}\n")
  if(NOT _product_license STREQUAL "Expat")
    string(APPEND VL_COPYRIGHT_PRODUCT " The levels, pictures and sounds of ${VL_PRODUCT_NAME}, under the terms its maker\n")
    string(APPEND VL_COPYRIGHT_PRODUCT " gives; the files it takes from the sample game are under the licence below.\n")
  endif()
endif()

configure_file("${_pkg}/game.desktop.in" "${_out}/${VL_PRODUCT_ID}.desktop" @ONLY)
configure_file("${_pkg}/game.metainfo.xml.in" "${_out}/${VL_PRODUCT_ID}.metainfo.xml" @ONLY)
configure_file("${_pkg}/copyright.in" "${_out}/copyright" @ONLY)
file(WRITE "${_out}/changelog"
     "${VL_PRODUCT_EXECUTABLE} (${VL_PRODUCT_VERSION}) unstable; urgency=medium\n\n"
     "  * Release ${VL_PRODUCT_VERSION}.\n\n"
     " -- ${VL_PRODUCT_MAINTAINER}  ${_changelog_date}\n")

find_program(VL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VL_HELP2MAN help2man REQUIRED)
find_program(VL_GZIP gzip REQUIRED)

# The hicolor icons: the usual sizes drawn from the SVG, and the SVG itself.
set(_icon_files "")
foreach(_size 16 22 24 32 48 64 128 256 512)
  set(_png "${_out}/icons/hicolor/${_size}x${_size}/apps/${VL_PRODUCT_ID}.png")
  add_custom_command(OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_out}/icons/hicolor/${_size}x${_size}/apps"
    COMMAND "${VL_RSVG_CONVERT}" --width ${_size} --height ${_size} --keep-aspect-ratio --format png
            --output "${_png}" "${VL_PRODUCT_ICON}"
    DEPENDS "${VL_PRODUCT_ICON}" VERBATIM)
  list(APPEND _icon_files "${_png}")
  install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps")
endforeach()
install(FILES "${VL_PRODUCT_ICON}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${VL_PRODUCT_ID}.svg")

# Manual pages (section 6, games) from each installed program's --help, compressed as
# Debian wants them; the changelog likewise.
set(_man_files "")
function(vl_manual_page target name summary)
  set(_page "${_out}/man/${name}.6")
  add_custom_command(OUTPUT "${_page}.gz"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_out}/man"
    COMMAND "${VL_HELP2MAN}" --no-info --section 6 --name "${summary}" --version-string "${VL_PRODUCT_VERSION}"
            --output "${_page}" "$<TARGET_FILE:${target}>"
    COMMAND "${VL_GZIP}" -9nf "${_page}"
    DEPENDS ${target} VERBATIM)
  set(_man_files ${_man_files} "${_page}.gz" PARENT_SCOPE)
  install(FILES "${_page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endfunction()
vl_manual_page(video-levels "${VL_PRODUCT_EXECUTABLE}" "${VL_PRODUCT_SUMMARY}")
if(NOT VL_PRODUCT_DIR)
  vl_manual_page(video-levels-content video-levels-content "start game makers' product folders, fill and check level clips")
endif()
add_custom_command(OUTPUT "${_out}/changelog.gz"
  COMMAND "${VL_GZIP}" -9nkf "${_out}/changelog"
  DEPENDS "${_out}/changelog" VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${_icon_files} ${_man_files} "${_out}/changelog.gz")

install(FILES "${_out}/${VL_PRODUCT_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_out}/${VL_PRODUCT_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${_out}/copyright" "${_out}/changelog.gz" DESTINATION "${_docdir}")

# The package: named after the program, its dependencies read from the libraries the
# programs link.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${VL_PRODUCT_EXECUTABLE}")
set(CPACK_PACKAGE_VERSION "${VL_PRODUCT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${VL_PRODUCT_MAKER}")
set(CPACK_PACKAGE_CONTACT "${VL_PRODUCT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VL_PRODUCT_SUMMARY}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The content tool loads libavfilter only when it filters, so that scan does not see it.
if(NOT VL_PRODUCT_DIR)
  string(REGEX MATCH "^[0-9]+" _avfilter_major "${AVFILTER_VERSION}")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libavfilter${_avfilter_major}")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VL_PRODUCT_MAINTAINER}")
# CPack puts the summary first; the rest is the description, wrapped for 80 columns.
string(REGEX REPLACE "[ \t\n]+" ";" _words "${VL_PRODUCT_DESCRIPTION}")
set(_line "")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "")
foreach(_word IN LISTS _words)
  string(LENGTH "${_line} ${_word}" _length)
  if(_line AND _length GREATER 78)
    string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "${_line}\n")
    set(_line "${_word}")
  elseif(_line)
    string(APPEND _line " ${_word}")
  else()
    set(_line "${_word}")
  endif()
endforeach()
string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "${_line}")
if(VL_PRODUCT_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VL_PRODUCT_HOMEPAGE}")
endif()
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/packages")
include(CPack)
