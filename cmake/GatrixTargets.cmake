# Helpers that give each kind of target of the project the same shape.

# A static library of extension-side code (util/ and the subsystems): hidden symbols, linkable
# into the extension and into the host alike.
function(gatrix_add_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC gatrix_platform ${ARGN})
endfunction()

# Precompiled headers. Parsing GoogleTest, the standard library and the COM core took a third
# of a test file's compile time, and every file parsed them again. The lists hold only what most
# files of such targets include, and nothing whose meaning depends on a target's definitions
# (GATRIX_TEST_HOOKS), so that every test executable can use one header: with GCC loading it costs
# each file about a second, and one per test executable would have cost as much as it saved.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without them, which shows a file that compiles only
# thanks to what the precompiled header included.
set(GATRIX_PCH_COMMON <algorithm> <cstddef> <cstdint> <cstring> <memory> <mutex> <optional>
    <string> <string_view> <vector>
    <platform/com/types.h> <platform/com/hresult.h> <platform/com/guid.h>
    <platform/com/unknown.h> <platform/com/com_ptr.h> <platform/automation/bstr.h>)
set(GATRIX_PCH_TESTS <gtest/gtest.h> <cstdlib> <filesystem> <fstream>
    <platform/com/com_object.h> <platform/automation/variant.h>
    <platform/automation/idispatch.h> <platform/storage/stream.h> <platform/modules/module.h>)

# Gives a target precompiled headers: COMMON builds its own from the common list (the platform
# library); TESTS reuses the one header of the test executables, which an executable of its
# own, made on first use with the test executables' flags and never run, builds.
function(gatrix_precompile_headers target kind)
  if(kind STREQUAL "COMMON")
    target_precompile_headers(${target} PRIVATE ${GATRIX_PCH_COMMON})
  elseif(kind STREQUAL "TESTS")
    if(NOT TARGET gatrix_test_headers)
      set(source ${CMAKE_BINARY_DIR}/gatrix_test_headers.cpp)
      file(CONFIGURE OUTPUT ${source} CONTENT "int main() { return 0; }\n")
      add_executable(gatrix_test_headers EXCLUDE_FROM_ALL ${source})
      target_include_directories(gatrix_test_headers PRIVATE ${PROJECT_SOURCE_DIR})
      target_link_libraries(gatrix_test_headers PRIVATE gatrix_platform GTest::gtest
                            Threads::Threads)
      target_precompile_headers(gatrix_test_headers PRIVATE ${GATRIX_PCH_COMMON}
                                ${GATRIX_PCH_TESTS})
      gatrix_pch_warnings(gatrix_test_headers)
    endif()
    target_precompile_headers(${target} REUSE_FROM gatrix_test_headers)
  else()
    message(FATAL_ERROR "gatrix_precompile_headers: unknown kind ${kind}")
  endif()
  gatrix_pch_warnings(${target})
endfunction()

# libstdc++ silences three warnings inside its string copies with `#pragma GCC diagnostic`, and
# GCC does not keep those pragmas in a precompiled header, so every string concatenation of a
# target would be reported as an overflow. Those three are off where a precompiled header is
# used; the sanitizer tree checks bounds at run time.
function(gatrix_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_DISABLE_PRECOMPILE_HEADERS)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                           -Wno-stringop-overread)
  endif()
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
  # The command-line tests log in as "_Administrator" with the build's password.
  target_compile_definitions(${name} PRIVATE
                             GATRIX_TEST_ADMIN_PASSWORD="${GATRIX_BUILT_IN_ADMIN_PASSWORD}")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gatrix_test_main GTest::gtest GTest::gmock
                        Threads::Threads)
  gatrix_precompile_headers(${name} TESTS)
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

# Writes the project version into a module as an ELF note (section ".note.gatrix.version",
# note name "gatrix", type 1, text "FileVersion=<version>"), so that the version of a module
# file can be read without loading it.
function(gatrix_add_version_note target)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_note.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT [=[
// Generated by gatrix_add_version_note: the version note of this module.
#include <cstdint>

namespace {

constexpr char kText[] = "FileVersion=@PROJECT_VERSION@";

// The layout of an ELF note: sizes and type, then name and text each padded to four bytes.
struct VersionNote {
  uint32_t name_size;
  uint32_t text_size;
  uint32_t type;
  char name[8];
  char text[(sizeof kText + 3) / 4 * 4];
};

__attribute__((section(".note.gatrix.version"), used, aligned(4)))
const VersionNote kVersionNote = {sizeof "gatrix", sizeof kText, 1, "gatrix", "FileVersion=@PROJECT_VERSION@"};

}  // namespace
]=] @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
