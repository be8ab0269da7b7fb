// The Windows account picker that the user list's import shows: the accounts a person chose,
// each with the domain or computer it came from. Until the picker is built the function answers
// Cancel; tests put a function of their own in its place.
#pragma once

#include <string>
#include <vector>

#include "platform/com/types.h"

struct PickedNtAccount {
  std::u16string name;
  std::u16string domain;  // the domain or the local computer the account belongs to
};

// Shows the picker without an owner; `user_count` is the number of users the data set holds
// besides the built-in administrator. IDOK with `chosen` filled in the order of the chosen
// list, IDCANCEL, or 3 when the account service is not available.
int ShowNtAccountPicker(LONG user_count, std::vector<PickedNtAccount>* chosen);

using NtAccountPicker = int (*)(LONG user_count, std::vector<PickedNtAccount>* chosen);
// Puts `picker` in the place of the picker (null: the built-in one); answers the previous one.
NtAccountPicker SetNtAccountPickerForTesting(NtAccountPicker picker);
