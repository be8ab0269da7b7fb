/*
 * The dialog shows the user name formatted into its title and the current text_ in its edit box.
 * It keeps the edited text only when OK ends it, so Cancel leaves text_ as it was.
 */
#include "manager/user_text_dialog.h"

#include <utility>

#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

UserTextDlg::UserTextDlg(std::string user_name, HWND parent)
    : Dialog(kTemplateId, parent), user_name_(std::move(user_name)) {}

BOOL UserTextDlg::OnInitDialog() {
  SetWindowText(FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_TITLE), {user_name_}));
  SetDlgItemText(kText, text_);
  return TRUE;
}

void UserTextDlg::OnOK() {
  text_ = GetDlgItemText(kText);
  EndDialog(IDOK);
}
