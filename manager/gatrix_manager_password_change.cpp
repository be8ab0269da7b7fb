// ZARGatrix's password changes: ChangePassword2 through the change-password dialog and
// ChangePasswordSilent without any user interface. Both decide who acts and what he may do,
// then change an own-list password through the manager's change core or a Windows password
// through the host's account service.
#include <string>

#include "hostapi/nt_authentication.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_password_results.h"
#include "manager/change_password_dialog.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/password_change_boxes.h"
#include "manager/password_change_core.h"
#include "manager/user_name_view.h"
#include "manager/windows_password_change.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

// The flags of ChangePassword2 and ChangePasswordSilent.
constexpr LONG kNamedUserActs = 0x1;
// Lets the dialog offer a different user, and only when the acting user may change all passwords.
constexpr LONG kMayOfferOtherUser = 0x2;
// Asks for message boxes. ChangePasswordSilent ignores this flag and the one above, and reads only
// kNamedUserActs.
constexpr LONG kShowBoxes = 0x4;

// VerifyUserPassword takes the provider from the settings.
constexpr LONG kProviderFromSettings = 0;

// Compares the acting name with the given one ignoring ASCII case, so "Admin" and "ADMIN" count as
// the same user.
bool SameUser(const Bstr& acting, BSTR user) {
  return EqualsIgnoringAsciiCase(acting.View(), UnitsOf(user));
}

// Both parts must be non-empty; a null BSTR has length 0 and so counts as missing.
bool HasAccount(BSTR user, BSTR domain) {
  return SysStringLen(user) != 0 && SysStringLen(domain) != 0;
}

}  // namespace

HRESULT ZARGatrix::ChangePassword2(BSTR user, BSTR domain, LONG flags, HWND parent) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] { return ChangePasswordWithDialog(user, domain, flags, parent); });
}

HRESULT ZARGatrix::ChangePasswordSilent(BSTR user, BSTR domain, BSTR old_password,
                                        BSTR new_password, LONG flags) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    return ChangePasswordWithoutDialog(user, domain, old_password, new_password, flags);
  });
}

HRESULT ZARGatrix::ChangePasswordWithDialog(BSTR user, BSTR domain, LONG flags, HWND parent) {
  // With kNamedUserActs the user passed in acts; without it, the logged-in user does.
  const bool named_user_acts = (flags & kNamedUserActs) != 0;
  const bool may_offer_user = (flags & kMayOfferOtherUser) != 0;
  // The flag decides the results; whether a box is shown follows the manager's UI as well.
  const bool boxes = (flags & kShowBoxes) != 0;
  const bool show = boxes && !no_ui_;
  std::string server;
  // The server name filled in here goes into the warnings and the dialog.
  QueryLoginState(&server);
  const int auth_type = PasswordAuthenticationType();
  const bool own_list = auth_type == kAuthTypeOwnUserList;
  // Refused before the acting user is resolved or any right is read.
  if (own_list && DataSetHeldElsewhere()) {
    WarnOfPasswordChange(show, LoadResourceString(IDS_PASSWORD_CHANGE_CHECKED_OUT));
    return ZAR_E_DATA_SET_NOT_CHECKED_OUT;
  }
  Bstr acting;
  if (HRESULT hr = ResolveActingUser(user, domain, server, named_user_acts, show, auth_type,
                                     &acting);
      FAILED(hr)) {
    return hr;
  }
  // A Windows change needs both a user and a domain. This is checked after the acting user is
  // resolved, so an unknown acting user is reported first.
  if (auth_type == kAuthTypeWindows && !HasAccount(user, domain)) {
    WarnOfPasswordChange(show, LoadResourceString(IDS_PASSWORD_CHANGE_NO_ACCOUNT));
    return ZAR_E_UNKNOWN_USER;
  }
  PasswordRights rights;
  // The rights are read even for the own list, where a failure is ignored; offer_user and ask_old
  // below are then computed from the reset rights that CheckPasswordRights wrote first.
  const HRESULT allowed = CheckPasswordRights(acting.Get(), server, show, &rights);
  // With the own list the user record checks the right itself when the password is set; a
  // Windows password is changed by the dialog, so nobody would check it later.
  if (!own_list && FAILED(allowed)) return allowed;

  // The user field is offered only when both the flag and the change-all right allow it.
  const bool offer_user = may_offer_user && rights.change_all;
  // For example, an own-list caller with the change-all right and neither kNamedUserActs nor
  // kMayOfferOtherUser is asked for the old password only when changing his own. With
  // kMayOfferOtherUser he is not asked even then, while a Windows password always asks for it.
  const bool ask_old = !rights.change_all || auth_type == kAuthTypeWindows || named_user_acts ||
                       (!may_offer_user && SameUser(acting, user));
  ChangePasswordDlg dialog(static_cast<IZARGatrix*>(this), offer_user, ask_old,
                           Utf8FromBstr(user), Utf8FromBstr(domain), server,
                           parent != nullptr ? parent : owner_window_);
  // Cancelling is not a failure: the answer is S_FALSE and nothing changes.
  if (dialog.DoModal() != IDOK) return S_FALSE;
  if (own_list) {
    // The name comes from the dialog, which may differ from user when another user was offered;
    // show lets the record report its own refusals.
    const HRESULT changed = SetUserPassword(BstrFromUtf8(dialog.user_name()).Get(),
                                            BstrFromUtf8(dialog.new_password()).Get(), show);
    if (FAILED(changed)) {
      // Without kShowBoxes the record's code is returned as it is. With it, the caller gets
      // ZAR_E_PASSWORD_CHANGE_FAILED even when no_ui_ kept the box from showing.
      if (!boxes) return changed;
      WarnOfPasswordChange(show, FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_FAILED),
                                                    {static_cast<uint32_t>(changed)}));
      return ZAR_E_PASSWORD_CHANGE_FAILED;
    }
  }
  // A Windows change reaches here straight from the dialog's OK, so the done box follows either
  // path.
  if (show) ShowPasswordChangeDone(owner_window_);
  return S_OK;
}

HRESULT ZARGatrix::ChangePasswordWithoutDialog(BSTR user, BSTR domain, BSTR old_password,
                                               BSTR new_password, LONG flags) {
  const bool named_user_acts = (flags & kNamedUserActs) != 0;
  std::string server;
  QueryLoginState(&server);
  const int auth_type = PasswordAuthenticationType();
  const bool own_list = auth_type == kAuthTypeOwnUserList;
  // The same refusal as on the dialog path, but without a warning.
  if (own_list && DataSetHeldElsewhere()) return ZAR_E_DATA_SET_NOT_CHECKED_OUT;
  Bstr acting;
  if (HRESULT hr =
          ResolveActingUser(user, domain, server, named_user_acts, false, auth_type, &acting);
      FAILED(hr)) {
    return hr;
  }
  if (auth_type == kAuthTypeWindows && !HasAccount(user, domain)) return ZAR_E_UNKNOWN_USER;
  PasswordRights rights;
  // Unlike the dialog path, a missing right stops the own-list change here as well.
  if (HRESULT hr = CheckPasswordRights(acting.Get(), server, false, &rights); FAILED(hr)) {
    return hr;
  }
  // This differs from the dialog's ask_old: with no user field to offer, changing one's own
  // password always needs the old one.
  const bool need_old = !rights.change_all || auth_type == kAuthTypeWindows || named_user_acts ||
                        SameUser(acting, user);
  // The account service always checks a Windows account's old password itself.
  if (!own_list) return ChangeWindowsPasswordSilently(user, domain, old_password, new_password);
  // Someone with the change-all right who sets another user's own-list password skips
  // CheckOwnListPasswordChange, with its policy and old-password checks.
  if (need_old) {
    if (HRESULT hr = CheckOwnListPasswordChange(user, old_password, new_password); FAILED(hr)) {
      return hr;
    }
  }
  // Silent: the record keeps its refusals to itself as well.
  return SetUserPassword(user, new_password, false);
}

// The checks run in this order: record, then the new password's policy, then the old password. A
// policy refusal therefore returns before the counted check and adds no wrong-password count.
HRESULT ZARGatrix::CheckOwnListPasswordChange(BSTR user, BSTR old_password, BSTR new_password) {
  ComPtr<IZARACUserObj> record;
  if (FAILED(GetZARUserObj(user, record.GetAddressOf())) || !record) return ZAR_E_UNKNOWN_USER;
  if (!CheckNewPasswordPolicy(new_password, SelfUnknown(), false, nullptr)) {
    return ZAR_E_PASSWORD_CHANGE_FAILED;
  }
  // The counted check, so that guessing the old password here meets the lock-out report too.
  const HRESULT verified = VerifyUserPasswordNow(user, old_password, nullptr, kProviderFromSettings);
  if (verified == S_OK) return S_OK;
  // Every other outcome of the check, including an unknown user or a refused provider, is reported
  // as a wrong password.
  return verified == ZAR_E_LOCKED_OUT ? ZAR_E_LOCKED_OUT : ZAR_E_WRONG_PASSWORD;
}

HRESULT ZARGatrix::ChangeWindowsPasswordSilently(BSTR user, BSTR domain, BSTR old_password,
                                                 BSTR new_password) {
  ComPtr<INTAuthentication> accounts;
  // A service that cannot be created counts as a wrong old password, as does any ValidateUser
  // answer other than S_OK.
  if (FAILED(CreateInProcess(CLSID_NTAuthentication, &accounts)) || !accounts ||
      accounts->ValidateUser(user, old_password, domain) != S_OK) {
    return ZAR_E_WRONG_PASSWORD;
  }
  bool too_soon = false;
  return ChangeWindowsPassword(domain, user, old_password, new_password, false, nullptr,
                               static_cast<IZARGatrix*>(this), accounts.Get(), &too_soon)
             ? S_OK
             : ZAR_E_PASSWORD_CHANGE_FAILED;
}

bool ZARGatrix::DataSetHeldElsewhere() {
  // The flags are as fresh as the last query; a cached state answers without asking the host.
  QueryCheckOutState();
  // A check-out by another, in either form, counts.
  return other_check_out_ || other_check_out_state3_;
}

int ZARGatrix::PasswordAuthenticationType() {
  int auth_type = kAuthTypeOwnUserList;
  // A provider that cannot be read is taken as the own user list.
  if (FAILED(GetSecurityProvider2(&auth_type))) auth_type = kAuthTypeOwnUserList;
  return auth_type;
}

HRESULT ZARGatrix::ResolveActingUser(BSTR user, BSTR domain, const std::string& server,
                                     bool acting, bool show, int auth_type, Bstr* name) {
  // Without the acting flag, the logged-in user acts and a failure shows no warning.
  if (!acting) return GetCurrentUser(name->Out());
  bool found = false;
  if (auth_type == kAuthTypeOwnUserList) {
    ComPtr<IZARACUserObj> record;
    // The name is kept as given whether or not a record was found; found only decides the result.
    found = SUCCEEDED(GetZARUserObj(user, record.GetAddressOf())) && record;
    *name = Bstr(UnitsOf(user));
  } else {
    // IsRemoteUserOnLocal may replace mapped with the local name, and the Bstr below takes
    // ownership of whatever mapped holds afterwards.
    BSTR mapped = Bstr(UnitsOf(user)).Detach();
    found = IsRemoteUserOnLocal(domain, &mapped) == S_OK;
    *name = Bstr::Attach(mapped);
  }
  if (found) return S_OK;
  WarnOfPasswordChange(show,
                       FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_UNKNOWN_USER),
                                          {UnitsOf(user), server}));
  return ZAR_E_UNKNOWN_USER;
}

HRESULT ZARGatrix::CheckPasswordRights(BSTR name, const std::string& server, bool show,
                                       PasswordRights* rights) {
  *rights = PasswordRights();
  GUID perm_type = IidOf<IZARACPermsLMManager>();
  ComPtr<IUnknown> perms;
  ComPtr<IZARACPermsLMManager> set;
  // A missing set, or one without IZARACPermsLMManager, is reported as an unknown user.
  if (FAILED(GetPerms(name, &perm_type, perms.GetAddressOf())) || !perms ||
      FAILED(ComQuery(perms.Get(), &set)) || !set) {
    WarnOfPasswordChange(show,
                         FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_UNKNOWN_USER),
                                            {UnitsOf(name), server}));
    return ZAR_E_UNKNOWN_USER;
  }
  VARIANT_BOOL change = VARIANT_FALSE;
  VARIANT_BOOL change_all = VARIANT_FALSE;
  // A getter that fails is read as no right.
  rights->change = SUCCEEDED(set->get_ChangePassword(&change)) && change != VARIANT_FALSE;
  rights->change_all =
      SUCCEEDED(set->get_ChangeAllPasswords(&change_all)) && change_all != VARIANT_FALSE;
  // change_all is filled in even when change is refused, so a caller that ignores the failure, as
  // the own-list dialog path does, still sees it.
  if (rights->change) return S_OK;
  WarnOfPasswordChange(show, LoadResourceString(IDS_PASSWORD_CHANGE_NO_RIGHT));
  return ZAR_E_NO_PASSWORD_RIGHT;
}

void ZARGatrix::WarnOfPasswordChange(bool show, const std::string& text) {
  // The callers load and format the text even when it is not shown.
  if (show) ShowPasswordChangeWarning(owner_window_, text);
}
