/*
 * Runs the dialog that links a manager user to a Windows account, given as an authority and a
 * login name. OnInitDialog creates the NT authentication service only when the OS version object
 * reports Windows NT; otherwise it disables the account lists. The radio buttons fill the list
 * from the computer or the domain, and picking an entry fills in the login name. SetEdit and
 * OnChange keep authority_ and login_name_ in step with the edits, and UpdateOk enables OK only
 * when both read back non-empty. On OK the account is checked, a failed check falls back to the
 * security update warning or its remembered answer, and the administrator's account also needs its
 * password confirmed. ShowNtAccountDialog runs the dialog through a replaceable function.
 */
#include "manager/nt_account_dialog.h"

#include <utility>

#include "idl/gatrix_classes.h"
#include "manager/account_listing.h"
#include "manager/nt_password_confirm_dialog.h"
#include "manager/security_update_warning.h"
#include "manager/security_update_warning_dialog.h"
#include "module/busy_indicator.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

namespace {

// The built-in Windows administrator's account is the one whose password must be confirmed;
// the name is Windows' own, whatever the language library calls the manager's administrator.
constexpr char kWindowsAdministrator[] = "Administrator";

constexpr char kNoAccountService[] =
    "Failed to get an interface to NTAuthentication. This operation cannot be performed.";

}  // namespace

NTAccountDlg::NTAccountDlg(std::string user_name, std::u16string_view authority,
                           std::u16string_view login_name, HWND parent)
    : Dialog(kTemplateId, parent),
      user_name_(std::move(user_name)),
      administrator_(EqualsIgnoringAsciiCase(user_name_, kWindowsAdministrator)) {
  SetEdit(kAuthority, Utf16ToUtf8(authority));
  SetEdit(kLoginName, Utf16ToUtf8(login_name));
}

NTAccountDlg::~NTAccountDlg() = default;

BOOL NTAccountDlg::OnInitDialog() {
  LONG win_nt = 0;
  // Failure to create the version object, or any result other than S_OK, counts as not NT. That
  // disables the account list and both radios below.
  if (FAILED(CreateInProcess(CLSID_ZAROsVersion, &os_version_)) || !os_version_ ||
      os_version_->IsWinNT(&win_nt) != S_OK) {
    win_nt = 0;
  }
  UpdateOk();
  SetDlgItemText(kSourceLabel,
                 FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_SOURCE_LABEL),
                                    {user_name_}));
  SetDlgItemText(kAccountLabel,
                 FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_NAME_LABEL),
                                    {user_name_}));
  if (win_nt != 0) {
    // On failure accounts_ stays null, which both ListFrom and AccountTaken check for.
    if (FAILED(CreateInProcess(CLSID_NTAuthentication, &accounts_))) accounts_ = nullptr;
  } else {
    for (UINT id : {kLocalAccounts, kAccountList, kDomainAccounts}) EnableWindow(id, FALSE);
  }
  // The administrator's account is only picked from a list, so that it names a real account.
  if (administrator_) {
    EnableWindow(kAuthority, FALSE);
    EnableWindow(kLoginName, FALSE);
  }
  return TRUE;
}

// Example with a limit of 20 and 25 characters loaded earlier: shortening to 24 is accepted, while
// growing past 25 beeps and restores the previous text.
void NTAccountDlg::OnChange(UINT id) {
  if (id != kLoginName && id != kAuthority) return;
  std::string& previous = id == kLoginName ? login_name_ : authority_;
  const size_t limit = id == kLoginName ? kLoginNameLimit : kAuthorityLimit;
  std::string text = GetDlgItemText(id);
  const size_t length = CountCharacters(text);
  // A text that came longer from the record may still be shortened.
  if (length > limit && length > CountCharacters(previous)) {
    MessageBeep(MB_ICONASTERISK);
    SetDlgItemText(id, previous);
    return;
  }
  // Stored only once accepted, so previous always holds the last accepted text.
  previous = std::move(text);
  UpdateOk();
}

void NTAccountDlg::OnSelChange(UINT id) {
  if (id != kAccountList) return;
  const int selected = GetCurSel(kAccountList);
  if (selected == LB_ERR) return;
  SetEdit(kLoginName, GetItemText(kAccountList, selected));
  UpdateOk();
}

void NTAccountDlg::OnDblClk(UINT id) {
  if (id != kAccountList) return;
  OnSelChange(id);
  // As a press of OK, which does nothing while the button is disabled.
  if (IsWindowEnabled(IDOK)) OnOK();
}

void NTAccountDlg::OnClicked(UINT id) {
  if (id == kLocalAccounts || id == kDomainAccounts) ListFrom(id);
}

void NTAccountDlg::ListFrom(UINT radio) {
  // Emptied first, so a missing service or a failed lookup leaves no stale accounts in the list.
  ResetContent(kAccountList);
  if (!accounts_) {
    MessageBox(GetSafeHwnd(), kNoAccountService, "", MB_OK);
    return;
  }
  // The domain's accounts are listed from its server, the computer's from the computer.
  const bool local = radio == kLocalAccounts;
  Bstr name;
  Bstr server;
  // The authority edit takes the computer or domain name, but a domain's accounts are listed from
  // the server that GetDomainInfo returns.
  const HRESULT hr = local ? accounts_->GetLocalName(name.Out())
                           : accounts_->GetDomainInfo(name.Out(), server.Out());
  if (SUCCEEDED(hr)) {
    SetEdit(kAuthority, Utf8FromBstr(name.Get()));
    ListAccounts(accounts_.Get(), local ? name.Get() : server.Get(),
                 [this](std::u16string_view account) {
                   AddString(kAccountList, Utf16ToUtf8(account));
                 });
  }
  // Cleared whether or not the lookup succeeded, so an old login name is never paired with the new
  // authority.
  SetEdit(kLoginName, "");
  UpdateOk();
}

void NTAccountDlg::OnOK() {
  if (!AccountTaken()) return;
  if (administrator_) {
    NTPasswordConfirmDlg confirm(GetSecureLoginName(), GetSecureAuthority(), GetSafeHwnd());
    if (confirm.DoModal() != IDOK) return;
  }
  EndDialog(IDOK);
}

bool NTAccountDlg::AccountTaken() {
  // Without the service no account can be checked: it counts as one that failed the check.
  HRESULT checked = E_FAIL;
  if (accounts_) {
    HostBusyIndicator busy;
    checked = accounts_->CheckAccount(BstrFromUtf8(GetSecureAuthority()).Get(),
                                      BstrFromUtf8(GetSecureLoginName()).Get());
  }
  // Only an exact S_OK passes. S_FALSE or any other result falls through to the warning logic.
  if (checked == S_OK) return true;
  bool use_account = false;
  // The warning is shown when the suppress setting cannot be read, and always for the
  // administrator. Otherwise the remembered answer decides, and a refusal also empties both edits.
  if (!ReadSuppressSecurityUpdateWarning(&use_account) || administrator_) {
    // The warning remembers a ticked answer itself.
    SecurityUpdateWarningDlg warning(nullptr);
    return warning.DoModal() == IDOK;
  }
  if (!use_account) {
    SetEdit(kAuthority, "");
    SetEdit(kLoginName, "");
    UpdateOk();
  }
  return use_account;
}

// Keeps the stored copy in step with the edit, so OnChange compares later typing against the text
// set here.
void NTAccountDlg::SetEdit(UINT id, const std::string& text) {
  SetDlgItemText(id, text);
  (id == kLoginName ? login_name_ : authority_) = text;
}

void NTAccountDlg::UpdateOk() {
  EnableWindow(IDOK, !GetSecureLoginName().empty() && !GetSecureAuthority().empty());
}

namespace {

// choice is filled from the edits whatever the dialog returns, so a caller must check the returned
// code for IDOK before using it.
int ShowDialog(std::u16string_view user_name, std::u16string_view authority,
               std::u16string_view login_name, HWND owner, NtAccountChoice* choice) {
  NTAccountDlg dialog(Utf16ToUtf8(user_name), authority, login_name, owner);
  const int code = dialog.DoModal();
  if (choice != nullptr) {
    choice->login_name = Utf8ToUtf16(dialog.GetSecureLoginName());
    choice->authority = Utf8ToUtf16(dialog.GetSecureAuthority());
  }
  return code;
}

// This function-local static starts as ShowDialog and is what SetNtAccountDialogForTesting
// replaces.
NtAccountDialogFunction& Shown() {
  static NtAccountDialogFunction show = &ShowDialog;
  return show;
}

}  // namespace

int ShowNtAccountDialog(std::u16string_view user_name, std::u16string_view authority,
                        std::u16string_view login_name, HWND owner, NtAccountChoice* choice) {
  return Shown()(user_name, authority, login_name, owner, choice);
}

void SetNtAccountDialogForTesting(NtAccountDialogFunction show) {
  // An empty function restores ShowDialog, so Shown() never holds an empty function to call.
  Shown() = show ? std::move(show) : NtAccountDialogFunction(&ShowDialog);
}
