// Recognises the built-in and reserved user and group names. User names match ignoring case,
// group names only exactly: a group named like the administrators group in other letter case
// is an ordinary group. The names come from the language library at every call.
#pragma once

#include <string_view>

#include "platform/com/types.h"

// The special user created by a reset of the users to their defaults.
inline constexpr char kSpecialAdministratorName[] = "_Administrator";

bool IsAdministratorName(std::string_view name);
bool IsAdminUserName(std::string_view name);
bool IsBuiltInUserName(std::string_view name);
bool IsReservedUserName(std::string_view name);
bool IsAdminGroupName(std::string_view name);
bool IsEveryoneGroupName(std::string_view name);
bool IsBuiltInGroupName(std::string_view name);

// The same for a BSTR, converted to UTF-8 first; a null BSTR is the empty name.
bool IsAdministratorName(BSTR name);
bool IsAdminUserName(BSTR name);
bool IsBuiltInUserName(BSTR name);
bool IsReservedUserName(BSTR name);
bool IsAdminGroupName(BSTR name);
bool IsEveryoneGroupName(BSTR name);
bool IsBuiltInGroupName(BSTR name);

// True when `text` holds only digits, ASCII letters and '_', the characters of user and group
// names (any other character, a blank or a letter with an accent included, is refused). The
// empty text passes: callers that need a name test its length themselves.
bool IsNameText(std::string_view text);
