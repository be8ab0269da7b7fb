/*
 * Settles what an OK in the Windows account dialog does to a user record. If the chosen login and
 * authority match the old ones (letter case aside), or there is no manager, nothing changes.
 * Otherwise the manager is asked whether another user is mapped to the account, and only an
 * S_FALSE answer lets the record store the new pair. ShowAccountTaken shows an ownerless message
 * that names the login the record keeps.
 */
#include "users_groups/chosen_windows_account.h"

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"

ChosenAccount TakeChosenAccount(IZARGatrix* manager, IZARACUserObj* record,
                                const NtAccountChoice& choice, BSTR old_login,
                                BSTR old_authority) {
  Bstr login(choice.login_name);
  Bstr authority(choice.authority);
  if (CompareBSTRNoCase(login.Get(), old_login) == 0 &&
      CompareBSTRNoCase(authority.Get(), old_authority) == 0) {
    return ChosenAccount::kUnchanged;
  }
  if (manager == nullptr) return ChosenAccount::kUnchanged;
  // The look-up names the user it finds in the same slot; ours stays ours to free.
  BSTR asked = SysAllocStringLen(login.View().data(), login.Length());
  const HRESULT mapped = manager->IsRemoteUserOnLocal(authority.Get(), &asked);
  SysFreeString(asked);
  // Both S_OK and any failure count as taken, so the record's put calls run only on S_FALSE.
  if (mapped != S_FALSE) return ChosenAccount::kTaken;
  record->put_SecureLoginName(login.Get());
  record->put_SecureAuthority(authority.Get());
  return ChosenAccount::kStored;
}

void ShowAccountTaken(BSTR old_login) {
  MessageBox(nullptr,
             FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_TAKEN),
                                {Utf8FromBstr(old_login)}),
             LoadResourceString(IDS_WINDOWS_ACCOUNT_CAPTION), MB_OK);
}
