# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic)
if(GATRIX_WERROR)
  add_compile_options(-Werror)
endif()

# Test executables compile their files in batches of this many (0: a whole folder at once).
# Off, every test file is compiled on its own, which shows a file that compiles only thanks to
# what an earlier file of its batch included.
option(GATRIX_TEST_UNITY_BUILD "Compile each test executable's files in batches" ON)
set(GATRIX_TEST_UNITY_BATCH 16 CACHE STRING "Files per batch of a test executable's unity build")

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
  # A Debug fuzz tree optimises the product a little, as libFuzzer advises: at -O0 every inline
  # helper is a call with its own coverage counter and comparison hooks, and the targets that
  # load whole lists ran four times slower. Test code keeps its -O0 (gatrix_test_build), which
  # comes later on the command line and wins.
  add_compile_options($<$<CONFIG:Debug>:-O1>)
endif()

# The password cipher's salt and default key. Stored passwords are enciphered with them, so a
# data set can be read only by a build with the same two values as the build that wrote it.
# Only the cipher's own source is compiled with them.
set(GATRIX_CIPHER_SALT "KRDMPTX739-wbzf" CACHE STRING
    "Salt of the password cipher: 15 characters from A-Z a-z 0-9 and - _ . + = @ , : / ~. Writer and reader of a data set must use the same salt.")
set(GATRIX_DEFAULT_CIPHER_KEY "0x4d83b1c9" CACHE STRING
    "Key of the password cipher when a caller gives none: 0x and 1 to 8 hex digits. Writer and reader of a data set must use the same key.")
# Other characters would need escaping in a C string or a build command (CMake drops a
# definition it cannot pass), so they are refused rather than changed.
string(LENGTH "${GATRIX_CIPHER_SALT}" gatrix_salt_length)
if(NOT gatrix_salt_length EQUAL 15 OR NOT GATRIX_CIPHER_SALT MATCHES "^[-A-Za-z0-9_.+=@,:/~]+$")
  message(FATAL_ERROR "GATRIX_CIPHER_SALT must be 15 characters from A-Z a-z 0-9 and "
                      "- _ . + = @ , : / ~; \"${GATRIX_CIPHER_SALT}\" is not")
endif()
string(LENGTH "${GATRIX_DEFAULT_CIPHER_KEY}" gatrix_key_length)
if(NOT GATRIX_DEFAULT_CIPHER_KEY MATCHES "^0[xX][0-9a-fA-F]+$" OR gatrix_key_length GREATER 10)
  message(FATAL_ERROR "GATRIX_DEFAULT_CIPHER_KEY must be 0x and 1 to 8 hex digits; "
                      "\"${GATRIX_DEFAULT_CIPHER_KEY}\" is not")
endif()

# The user records' password settings. Records enciphered under one key are read back only with
# the same key, and the user "_Administrator" always has the built-in password, so writer and
# reader of a data set must agree on both. Only the record's settings source is compiled with them.
set(GATRIX_USER_PASSWORD_KEY "0x5b29d04e" CACHE STRING
    "Key the user records pass to the password cipher: 0x and 1 to 8 hex digits. Writer and reader of a data set must use the same key.")
set(GATRIX_BUILT_IN_ADMIN_PASSWORD "Rt4bNc6Yk_Pm2v" CACHE STRING
    "Password of the built-in user _Administrator: 1 to 127 characters from A-Z a-z 0-9 and - _ . + = @ , / ~. Writer and reader of a data set must use the same password.")
string(LENGTH "${GATRIX_USER_PASSWORD_KEY}" gatrix_user_key_length)
if(NOT GATRIX_USER_PASSWORD_KEY MATCHES "^0[xX][0-9a-fA-F]+$" OR gatrix_user_key_length GREATER 10)
  message(FATAL_ERROR "GATRIX_USER_PASSWORD_KEY must be 0x and 1 to 8 hex digits; "
                      "\"${GATRIX_USER_PASSWORD_KEY}\" is not")
endif()
# Every character allowed here is one a password may hold (printable, no blank, no colon) and
# one that needs no escaping in a C string or a build command.
string(LENGTH "${GATRIX_BUILT_IN_ADMIN_PASSWORD}" gatrix_admin_password_length)
if(gatrix_admin_password_length GREATER 127 OR
   NOT GATRIX_BUILT_IN_ADMIN_PASSWORD MATCHES "^[-A-Za-z0-9_.+=@,/~]+$")
  message(FATAL_ERROR "GATRIX_BUILT_IN_ADMIN_PASSWORD must be 1 to 127 characters from A-Z a-z "
                      "0-9 and - _ . + = @ , / ~; \"${GATRIX_BUILT_IN_ADMIN_PASSWORD}\" is not")
endif()
