# A layer is one static library made of every .cpp under its folder.
function(vl_add_layer name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# One test executable per layer, made of every .cpp under the test folder.
function(vl_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    VL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    VL_RESOURCES_DIR="${CMAKE_SOURCE_DIR}/resources"
    VL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The build folder's data folder, found as an installed game's is through $XDG_DATA_DIRS:
  # the tests' programs live in folders of their own.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ENVIRONMENT "XDG_DATA_DIRS=${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}")
endfunction()
