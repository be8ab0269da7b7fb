# Helpers that give each kind of target of the project the same shape.

# A static library of extension-side code (util/ and the subsystems): hidden symbols, linkable
# into the extension and into the host alike.
function(gatrix_add_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC gatrix_platform ${ARGN})
endfunction()

# One GoogleTest executable per tested folder keeps links fast; ctest lists each test case.
function(gatrix_add_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gatrix_test_main GTest::gtest GTest::gmock
                        Threads::Threads)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${GATRIX_OUTPUT_DIR}
                       PROPERTIES ENVIRONMENT "GATRIX_BIN=${GATRIX_OUTPUT_DIR}"
                       DISCOVERY_TIMEOUT 60)
endfunction()

# Links a shared object so that a missing symbol is a link error, except in the sanitizer
# build where the runtime comes from the loading executable.
function(gatrix_no_undefined target)
  if(NOT GATRIX_ALLOW_UNDEFINED)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
