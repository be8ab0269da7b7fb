/*
 * Runs the change-password dialog for the manager. The constructor reads the security provider to
 * choose between the own user list and Windows accounts, and OnInitDialog fills and enables the
 * controls to match. OnOK checks in a fixed order: the user when one is offered, the old password
 * when its edit is enabled, the confirmation, then either the new password's policy or the Windows
 * change itself. Only a successful OnOK sets what the caller reads afterwards, and OnDestroy wipes
 * the password edits however the dialog ends.
 */
#include "manager/change_password_dialog.h"

#include <utility>

#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_password_results.h"
#include "manager/password_change_boxes.h"
#include "manager/password_change_core.h"
#include "manager/windows_password_change.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/wait_cursor.h"
#include "resources/ids.h"

namespace {

// VerifyUserPassword takes the provider from the settings.
constexpr LONG kProviderFromSettings = 0;

}  // namespace

ChangePasswordDlg::ChangePasswordDlg(IZARGatrix* manager, bool offer_user, bool ask_old,
                                     std::string user, std::string domain, std::string server,
                                     HWND parent)
    : Dialog(kTemplateId, parent),
      manager_(manager),
      offer_user_(offer_user),
      ask_old_(ask_old),
      given_user_(std::move(user)),
      domain_(std::move(domain)),
      server_(std::move(server)) {
  // own_list_ starts true and turns false only when the provider is read and is Windows
  // authentication; a missing manager or a failed query keeps the own user list.
  ComPtr<IZARGatrix_Priv> priv;
  int auth_type = 0;
  if (manager_ && SUCCEEDED(ComQuery(manager_.Get(), &priv)) && priv &&
      SUCCEEDED(priv->GetSecurityProvider2(&auth_type))) {
    own_list_ = auth_type != kAuthTypeWindows;
  }
}

ChangePasswordDlg::~ChangePasswordDlg() = default;

BOOL ChangePasswordDlg::OnInitDialog() {
  SetDlgItemText(kUserName, given_user_);
  SetDlgItemText(kServer, server_);
  EnableWindow(kUserName, offer_user_ ? TRUE : FALSE);
  FillAuthorities();
  // The authority can be chosen only for an offered Windows user; with Windows authentication the
  // old password edit is always enabled, since its text goes to ChangeWindowsPassword.
  EnableWindow(kAuthority, offer_user_ && !own_list_ ? TRUE : FALSE);
  EnableWindow(kOldPassword, ask_old_ || !own_list_ ? TRUE : FALSE);
  for (UINT id : {kOldPassword, kNewPassword, kConfirmation}) SetLimitText(id, kPasswordLimit);
  return TRUE;
}

void ChangePasswordDlg::FillAuthorities() {
  // Emptied first, so the combo never keeps entries from an earlier fill.
  ResetContent(kAuthority);
  if (own_list_) {
    // A single empty entry, selected, so OnOK reads an empty authority.
    SetCurSel(kAuthority, AddString(kAuthority, ""));
    return;
  }
  // Without the service the authority stays empty and every check that needs it fails.
  if (FAILED(CreateInProcess(CLSID_NTAuthentication, &accounts_))) accounts_.Reset();
  // With the user fixed, only the caller's domain is listed and selected.
  if (!offer_user_) {
    SetCurSel(kAuthority, AddString(kAuthority, domain_));
    return;
  }
  if (accounts_) {
    Bstr domain;
    Bstr server;
    if (SUCCEEDED(accounts_->GetDomainInfo(domain.Out(), server.Out()))) {
      AddString(kAuthority, Utf8FromBstr(domain.Get()));
    }
    Bstr local;
    if (SUCCEEDED(accounts_->GetLocalName(local.Out()))) {
      AddString(kAuthority, Utf8FromBstr(local.Get()));
    }
  }
  // An entry equal to the domain wins over one that merely begins with it ("PC", "PCDOMAIN").
  int index = FindStringExact(kAuthority, -1, domain_);
  // When neither search matches, index stays negative and SetCurSel leaves nothing selected.
  if (index < 0) index = FindString(kAuthority, -1, domain_);
  SetCurSel(kAuthority, index);
}

void ChangePasswordDlg::OnOK() {
  [[maybe_unused]] CWaitCursor wait;
  const std::string user = GetDlgItemText(kUserName);
  const std::string authority = GetDlgItemText(kAuthority);
  const SecretText old_password(GetDlgItemText(kOldPassword));
  const SecretText new_password(GetDlgItemText(kNewPassword));
  const SecretText confirmation(GetDlgItemText(kConfirmation));

  // The user is checked before the old password, so an unknown name never reaches the counted
  // password check.
  if (offer_user_ && !UserExists(user, authority)) {
    return Warn(FormatResourceText(LoadResourceString(IDS_PASSWORD_CHANGE_UNKNOWN_USER),
                                   {user, server_}),
                kUserName);
  }
  // The enabled state set in OnInitDialog decides whether the old password is checked;
  // OldPasswordIsRight has already warned when it answers false.
  if (IsWindowEnabled(kOldPassword) && !OldPasswordIsRight(user, authority, old_password.text)) {
    return;
  }
  if (new_password.text != confirmation.text) {
    return Warn(LoadResourceString(IDS_PASSWORD_CHANGE_MISMATCH), kNewPassword);
  }
  // Only the policy is checked here; nothing in OnOK stores the password for the own list.
  if (own_list_) {
    if (!CheckNewPasswordPolicy(BstrFromUtf8(new_password.text).Get(), manager_.Get(), true,
                                GetSafeHwnd())) {
      return;
    }
  } else {
    bool too_soon = false;
    if (!ChangeWindowsPassword(BstrFromUtf8(authority).Get(), BstrFromUtf8(user).Get(),
                               BstrFromUtf8(old_password.text).Get(),
                               BstrFromUtf8(new_password.text).Get(), true, GetSafeHwnd(),
                               manager_.Get(), accounts_.Get(), &too_soon)) {
      // too_soon ends the dialog as cancelled; any other failure leaves it open for another try.
      if (too_soon) EndDialog(IDCANCEL);
      return;
    }
  }
  // Set only on this path, so after a cancel user_name() and new_password() stay empty.
  user_name_ = user;
  new_password_.Wipe();
  new_password_.text = new_password.text;
  EndDialog(IDOK);
}

void ChangePasswordDlg::OnDestroy() { WipePasswordEdits(); }

bool ChangePasswordDlg::UserExists(const std::string& user, const std::string& authority) {
  // Own list: the user exists when the manager's private interface finds a user object by that
  // name; a success with no object counts as not found.
  if (own_list_) {
    ComPtr<IZARGatrix_Priv> priv;
    ComPtr<IZARACUserObj> found;
    return manager_ && SUCCEEDED(ComQuery(manager_.Get(), &priv)) && priv &&
           SUCCEEDED(priv->GetZARUserObj(BstrFromUtf8(user).Get(), found.GetAddressOf())) &&
           found;
  }
  // The name goes in as a raw BSTR because IsRemoteUserOnLocal takes its address, and whatever
  // string is left there after the call is freed; only S_OK counts as a match.
  BSTR name = BstrFromUtf8(user).Detach();
  const bool mapped =
      manager_ && manager_->IsRemoteUserOnLocal(BstrFromUtf8(authority).Get(), &name) == S_OK;
  SysFreeString(name);
  return mapped;
}

bool ChangePasswordDlg::OldPasswordIsRight(const std::string& user, const std::string& authority,
                                           const std::string& old_password) {
  // E_FAIL stays when no verifier or account service is at hand, which ends in the wrong-password
  // warning.
  HRESULT checked = E_FAIL;
  if (own_list_) {
    // Through the manager's counted check, so that every wrong guess counts towards the
    // lock-out report and is audited there.
    ComPtr<IZARGatrix5> verifier;
    if (manager_ && SUCCEEDED(ComQuery(manager_.Get(), &verifier)) && verifier) {
      checked = verifier->VerifyUserPassword(BstrFromUtf8(user).Get(),
                                             BstrFromUtf8(old_password).Get(), nullptr,
                                             kProviderFromSettings);
    }
  } else if (accounts_) {
    checked = accounts_->ValidateUser(BstrFromUtf8(user).Get(), BstrFromUtf8(old_password).Get(),
                                      BstrFromUtf8(authority).Get());
  }
  if (checked == S_OK) return true;
  // A locked-out account gets its own message naming the user; every other result reads as a wrong
  // password.
  if (checked == ZAR_E_LOCKED_OUT) {
    Warn(FormatResourceText(LoadResourceString(IDS_ESIG_LOCKED_OUT), {user}), kOldPassword);
  } else {
    Warn(LoadResourceString(IDS_PASSWORD_CHANGE_OLD_WRONG), kOldPassword);
  }
  return false;
}

// Focus goes to the control named by focus once the warning is shown, so that field can be
// corrected.
void ChangePasswordDlg::Warn(const std::string& text, UINT focus) {
  ShowPasswordChangeWarning(GetSafeHwnd(), text);
  GotoDlgCtrl(focus);
}
