// The two security providers a user can prove his identity with (the extension's own user
// list, Windows authentication) and the conversions between a provider's index, the internal
// name the host's login knows it by and the display name the user sees. The settings object,
// the manager's check-in and the older settings streams use them.
#pragma once

#include <string>
#include <string_view>

// True for the indexes of the table, 0 and 1.
bool IsValidSecurityProviderIndex(int index);

// The display name of `index` from the language library, read at each call so it follows the
// loaded library; an invalid index gives row 0's. Answers whether the index was valid.
bool GetSecurityProviderDisplayName(int index, std::string* name);
// The internal name of `index` ("" or "NTLM"); an invalid index gives row 0's, the empty name.
// Answers whether the index was valid.
bool GetSecurityProviderInternalName(int index, std::string* name);

// The first row whose internal (or display) name equals `name` ignoring case; *index 0 and
// false when none does.
bool FindSecurityProvider(std::string_view internal_name, int* index);
bool FindSecurityProviderByDisplayName(std::string_view display_name, int* index);

// A find, then the other name of the row found (row 0's when none); answers the find's result.
bool SecurityProviderDisplayFromInternal(std::string_view internal_name, std::string* display_name);
bool SecurityProviderInternalFromDisplay(std::string_view display_name, std::string* internal_name);
