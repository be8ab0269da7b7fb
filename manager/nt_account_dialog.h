// The Windows account dialog, in which a user is mapped to a Windows account (login name and
// authority). Until the dialog itself is built the one function that shows it answers Cancel;
// tests put their own function in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "hostapi/handles.h"

struct NtAccountChoice {
  std::u16string login_name;
  std::u16string authority;
};

// Shows the dialog for the user `user_name` with the account it is mapped to now, without an
// owner window. IDOK with `*choice` filled, or IDCANCEL with `*choice` untouched.
int ShowNtAccountDialog(std::u16string_view user_name, std::u16string_view authority,
                        std::u16string_view login_name, NtAccountChoice* choice);

using NtAccountDialogFunction =
    std::function<int(std::u16string_view user_name, std::u16string_view authority,
                      std::u16string_view login_name, NtAccountChoice* choice)>;
// Puts `show` in the dialog's place for the whole process; an empty function puts the dialog
// back.
void SetNtAccountDialogForTesting(NtAccountDialogFunction show);
