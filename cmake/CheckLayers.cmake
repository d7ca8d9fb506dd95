# Fails when a source file includes a layer it may not see. Dependencies point one way,
# app -> game -> sdk -> engine, and the toolkit (game/Quenby) sees only the engine's core
# and tasks, and the list of registered component types its type helper names.
# Run as: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# Each rule: a folder, the include prefixes its files may not use, and (optionally) the
# prefixes inside those that they may use after all.
cmake_policy(SET CMP0007 NEW)  # keep the empty third field of a rule
set(rules
    "engine|sdk/,game/,app/|"
    "sdk|game/,app/|"
    "game/Quenby|game/Scripts/,sdk/,app/,engine/|engine/core/,engine/tasks/,engine/templates/ComponentTypes.h"
    "game/Scripts|app/|")

set(violations 0)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  list(GET parts 2 allowed)
  string(REPLACE "," ";" forbidden "${forbidden}")
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.inl")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" target "${line}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${target}" "${prefix}" at)
        set(excepted FALSE)
        foreach(exception IN LISTS allowed)
          string(FIND "${target}" "${exception}" inside)
          if(inside EQUAL 0)
            set(excepted TRUE)
          endif()
        endforeach()
        if(at EQUAL 0 AND NOT excepted)
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
          message("${shown} includes ${target}: ${folder}/ may not include ${prefix}")
          math(EXPR violations "${violations} + 1")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) cross the layers")
endif()
