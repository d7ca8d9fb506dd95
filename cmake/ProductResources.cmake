# The game's data folder: the default resources with the product folder's files laid over
# them. A product's Balance folder replaces the whole level list; any other file replaces
# the default file at the same path, and its icon.svg becomes the window icon. Hidden
# files (the content tool's work folders) stay out.
#
# The build folder gets the same layout as an installed game (VL_INSTALL_GAMEDATADIR beside
# the programs' folder, as links to the sources), so that a program run from the build
# folder finds its resources exactly as an installed one does.
set(_default_dir "${CMAKE_SOURCE_DIR}/resources")
set(_window_icon "UI/Icons/AppIcon.png")
file(GLOB_RECURSE _defaults CONFIGURE_DEPENDS RELATIVE "${_default_dir}" "${_default_dir}/*")
set(_overlay "")
if(VL_PRODUCT_DIR)
  file(GLOB_RECURSE _overlay CONFIGURE_DEPENDS RELATIVE "${VL_PRODUCT_DIR}" "${VL_PRODUCT_DIR}/*")
  list(FILTER _overlay EXCLUDE REGEX "^(product\\.json|icon\\.svg)$")
  list(FILTER _overlay EXCLUDE REGEX "(^|/)\\.")
  if(_overlay MATCHES "(^|;)Balance/")
    list(FILTER _defaults EXCLUDE REGEX "^Balance/")
  endif()
  list(REMOVE_ITEM _defaults ${_overlay} "${_window_icon}")
endif()
list(FILTER _defaults EXCLUDE REGEX "(^|/)\\.")

set(VL_BUILD_GAMEDATA "${CMAKE_BINARY_DIR}/${VL_INSTALL_GAMEDATADIR}")
file(REMOVE_RECURSE "${VL_BUILD_GAMEDATA}")

# Links `file` of folder `from` into the build's data folder and installs it.
function(vl_game_data from file)
  get_filename_component(_dir "${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${VL_BUILD_GAMEDATA}/${_dir}")
  file(CREATE_LINK "${from}/${file}" "${VL_BUILD_GAMEDATA}/${file}" SYMBOLIC)
  install(FILES "${from}/${file}" DESTINATION "${VL_INSTALL_GAMEDATADIR}/${_dir}")
endfunction()

foreach(_file IN LISTS _defaults)
  vl_game_data("${_default_dir}" "${_file}")
endforeach()
foreach(_file IN LISTS _overlay)
  vl_game_data("${VL_PRODUCT_DIR}" "${_file}")
endforeach()

if(VL_PRODUCT_DIR)
  find_program(VL_RSVG_CONVERT rsvg-convert REQUIRED)
  set(_icon_out "${VL_BUILD_GAMEDATA}/${_window_icon}")
  add_custom_command(OUTPUT "${_icon_out}"
    COMMAND "${VL_RSVG_CONVERT}" --width 256 --height 256 --keep-aspect-ratio --format png
            --output "${_icon_out}" "${VL_PRODUCT_ICON}"
    DEPENDS "${VL_PRODUCT_ICON}" VERBATIM)
  add_custom_target(product_window_icon ALL DEPENDS "${_icon_out}")
  get_filename_component(_dir "${_window_icon}" DIRECTORY)
  install(FILES "${_icon_out}" DESTINATION "${VL_INSTALL_GAMEDATADIR}/${_dir}")
endif()
