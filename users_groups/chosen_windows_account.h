// What follows an OK in the Windows account dialog for a user record, for both places that show
// it for a record: the record's own account edit and the settings' check before Windows
// authentication takes over.
#pragma once

#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix.h"
#include "manager/nt_account_dialog.h"

enum class ChosenAccount {
  kUnchanged,  // the record's account again (letter case aside), or nobody to ask
  kStored,     // no user was mapped to it: the record holds it now
  kTaken,      // another user's (or the manager could not say): the record keeps its mapping
};

// Stores `choice` in `record` when the manager says no user is mapped to it yet. `old_login` and
// `old_authority` are the record's mapping as the dialog started from it. Without a manager
// nobody can say whether the account is free, so nothing changes.
ChosenAccount TakeChosenAccount(IZARGatrix* manager, IZARACUserObj* record,
                                const NtAccountChoice& choice, BSTR old_login,
                                BSTR old_authority);

// The message of kTaken, naming the mapping the record keeps; no owner.
void ShowAccountTaken(BSTR old_login);
