/*
 * Confirms an account's Windows password. OnOK reads both edits into SecretText and asks the
 * account service, through a freshly created manager, whether the first one is the account's
 * password. It ends with IDOK only when it is and both edits match. Each failed attempt is counted
 * and wipes the edits.
 */
#include "manager/nt_password_confirm_dialog.h"

#include <openssl/crypto.h>

#include <utility>

#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/text/secret_text.h"
#include "resources/ids.h"

NTPasswordConfirmDlg::NTPasswordConfirmDlg(std::string login_name, std::string authority,
                                           HWND parent)
    : Dialog(kTemplateId, parent),
      login_name_(std::move(login_name)),
      authority_(std::move(authority)) {}

BOOL NTPasswordConfirmDlg::OnInitDialog() {
  SetWindowText(FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_TITLE), {login_name_}));
  SetLimitText(kPassword, kPasswordLimit);
  SetLimitText(kConfirmation, kPasswordLimit);
  GotoDlgCtrl(kPassword);
  // FALSE because focus was already moved to the password edit.
  return FALSE;
}

void NTPasswordConfirmDlg::OnOK() {
  // With kFailuresAllowed at 3, the first three OKs are checked and the fourth ends the dialog
  // with IDCANCEL and no check.
  if (failures_ >= kFailuresAllowed) {
    WipePasswordEdits();
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_WINDOWS_PASSWORD_GIVEN_UP),
               LoadResourceString(IDS_WINDOWS_PASSWORD_GIVEN_UP_CAPTION), MB_OK);
    EndDialog(IDCANCEL);
    return;
  }
  const SecretText password(GetDlgItemText(kPassword));
  const SecretText confirmation(GetDlgItemText(kConfirmation));
  // Windows is asked even when the two differ, so that every attempt costs the same.
  const bool valid = PasswordIsValid(password.text);
  if (valid && password.text == confirmation.text) {
    EndDialog(IDOK);
    return;
  }
  ++failures_;
  WipePasswordEdits();
  GotoDlgCtrl(kPassword);
  MessageBox(GetSafeHwnd(), LoadResourceString(IDS_WINDOWS_PASSWORD_NOT_CONFIRMED),
             LoadResourceString(IDS_WINDOWS_PASSWORD_CONFIRM_CAPTION), MB_OK);
}

bool NTPasswordConfirmDlg::PasswordIsValid(const std::string& password) const {
  // A manager of its own: the check needs none of the data set, only the account service.
  ComPtr<IZARGatrix> manager;
  // A manager that cannot be created counts as a wrong password.
  if (FAILED(CreateInProcess(CLSID_ZARGatrix, &manager)) || !manager) return false;
  std::u16string units = Utf8ToUtf16(password);
  Bstr text(units);
  // The UTF-16 copy is wiped as soon as the BSTR holds the password.
  WipeText(&units);
  const HRESULT checked = manager->IsSSPIUserValid(BstrFromUtf8(login_name_).Get(), text.Get(),
                                                   BstrFromUtf8(authority_).Get());
  // The BSTR's bytes are cleansed after the call, since the password is no longer needed.
  if (text.Get() != nullptr) OPENSSL_cleanse(text.Get(), SysStringByteLen(text.Get()));
  // Only S_OK counts; any other code, even a success code, is a refusal.
  return checked == S_OK;
}

void NTPasswordConfirmDlg::OnDestroy() { WipePasswordEdits(); }
