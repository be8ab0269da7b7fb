#include "manager/security_update_warning_dialog.h"

#include "manager/security_update_warning.h"

namespace {

constexpr uint32_t kUseAccount = 1;
constexpr uint32_t kRefuseAccount = 0;

}  // namespace

SecurityUpdateWarningDlg::SecurityUpdateWarningDlg(HWND parent) : Dialog(kTemplateId, parent) {}

BOOL SecurityUpdateWarningDlg::OnInitDialog() {
  // Each showing asks afresh: nothing is remembered unless the user ticks the box this time.
  CheckDlgButton(kRemember, BST_UNCHECKED);
  return TRUE;
}

void SecurityUpdateWarningDlg::OnOK() {
  RememberWhenTicked(kUseAccount);
  EndDialog(IDOK);
}

// The box counts for a refusal too, so a user can stop being asked either way.
void SecurityUpdateWarningDlg::OnCancel() {
  RememberWhenTicked(kRefuseAccount);
  EndDialog(IDCANCEL);
}

void SecurityUpdateWarningDlg::RememberWhenTicked(uint32_t answer) {
  if (IsDlgButtonChecked(kRemember) == BST_CHECKED) WriteSuppressSecurityUpdateWarning(answer);
}
