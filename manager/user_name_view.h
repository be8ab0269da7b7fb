// The one view of a user name that the password checks take, so that no spelling of a name
// reaches a user, a lock-out count or the built-in administrator test under a second meaning:
// the BSTR's units by its length (a null BSTR is the empty name), ASCII letters folded.
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/bstr.h"

std::u16string_view UnitsOf(BSTR text);
// A name holding a zero unit is no user's name.
bool HasZeroUnit(std::u16string_view name);
std::u16string FoldedUserName(std::u16string_view name);
// "_Administrator", in any letter case.
bool IsSpecialAdministrator(std::u16string_view name);
// Whether two passwords hold the same units, compared in time that depends on their lengths
// only: every unit is looked at, with no early exit.
bool PasswordsEqual(std::u16string_view a, std::u16string_view b);
