/*
 * Shows the new-password dialog and checks what OK takes before closing it. OnInitDialog fills in
 * the prompt and the name, and makes the name editable only when asks_name_ is set. OnOK checks
 * the name, then the password's characters, then its match with the confirmation, then the minimum
 * length. At the first failure it warns and leaves the dialog open. Only a full pass stores
 * user_name_ and password_ and ends with IDOK. OnDestroy wipes the edit fields however the dialog
 * closes.
 */
#include "manager/new_password_dialog.h"

#include <utility>

#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

NewPasswordDlg::NewPasswordDlg(std::string user_name, bool asks_name, LONG minimum_length,
                               std::string prompt, IZARACUserList_Priv2* name_checker,
                               HWND parent)
    : Dialog(kTemplateId, parent),
      user_name_(std::move(user_name)),
      asks_name_(asks_name),
      minimum_length_(minimum_length),
      prompt_(std::move(prompt)),
      name_checker_(name_checker) {}

BOOL NewPasswordDlg::OnInitDialog() {
  SetDlgItemText(kPrompt, prompt_);
  SetDlgItemText(kUserName, user_name_);
  EnableWindow(kUserName, asks_name_ ? TRUE : FALSE);
  return TRUE;
}

void NewPasswordDlg::OnOK() {
  const std::string name = GetDlgItemText(kUserName);
  const SecretText password(GetDlgItemText(kNewPassword));
  const SecretText confirmation(GetDlgItemText(kConfirmation));
  if (asks_name_) {
    if (name.empty()) return Warn(LoadResourceString(IDS_USER_NAME_LENGTH));
    // The list shows its own message when it refuses.
    if (name_checker_ && name_checker_->CanUseName(BstrFromUtf8(name).Get()) != S_OK) return;
  }
  // Stricter than the record: a new password here takes the name characters only.
  if (!IsNameText(confirmation.text) || !IsNameText(password.text)) {
    return Warn(LoadResourceString(IDS_NEW_PASSWORD_CHARACTERS));
  }
  if (password.text != confirmation.text) return Warn(LoadResourceString(IDS_PASSWORD_CONFIRMATION_DIFFERS));
  // A minimum of 0 or less means no minimum. With a minimum of 6, a password whose std::string
  // size is 4 is refused, and the warning shows 6.
  if (minimum_length_ > 0 && password.text.size() < static_cast<size_t>(minimum_length_)) {
    return Warn(FormatResourceText(LoadResourceString(IDS_PASSWORD_TOO_SHORT),
                                   {static_cast<int>(minimum_length_)}));
  }
  // Assigned only after every check has passed, so a refused or cancelled dialog leaves user_name_
  // as the constructor set it.
  user_name_ = name;
  // Wiped first: a longer earlier password must not stay behind in a buffer given up.
  password_.Wipe();
  password_.text = password.text;
  EndDialog(IDOK);
}

// Runs on every close, including Cancel, so the typed passwords do not remain in the edits.
void NewPasswordDlg::OnDestroy() { WipePasswordEdits(); }

void NewPasswordDlg::Warn(const std::string& text) {
  MessageBox(GetSafeHwnd(), text, LoadResourceString(IDS_NEW_PASSWORD_CAPTION),
             MB_OK | MB_ICONWARNING);
}
