// The two password settings of the build that every user record uses: the key it passes to the
// password cipher, and the password the user "_Administrator" always has. A data set is read back
// only by a build with the same two values as the build that wrote it.
#pragma once

#include <cstdint>
#include <string_view>

extern const uint32_t UserPasswordKey;
extern const std::u16string_view BuiltInAdministratorPassword;
