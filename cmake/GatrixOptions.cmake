# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic)
if(GATRIX_WERROR)
  add_compile_options(-Werror)
endif()

if(GATRIX_SANITIZE)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GATRIX_SANITIZE needs clang")
  endif()
  # vptr checks misfire on interfaces whose type info is hidden in each module.
  set(GATRIX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${GATRIX_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
  # Shared objects leave the sanitizer runtime to the executable that loads them.
  set(GATRIX_ALLOW_UNDEFINED ON)
endif()

if(GATRIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GATRIX_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
