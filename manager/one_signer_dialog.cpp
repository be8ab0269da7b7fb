/*
 * Runs a one-signer approval on SignerDlgBase's helpers. OnInitDialog fills the comment list and
 * the signer list from the group, and OnOK checks the signer before writing the audit record and
 * releasing the entries.
 */
#include "manager/one_signer_dialog.h"

#include <utility>

#include "manager/user_name_view.h"

OneSignerDlg::OneSignerDlg(IZARGatrix* manager, bool windows_identity, std::string prompt,
                           std::string comments, std::string excluded_user,
                           IZARESignatureAuditProperties* audit, BSTR group, HWND parent)
    : SignerDlgBase(kTemplateId, manager, windows_identity, std::move(prompt),
                    std::move(excluded_user), audit, parent),
      comments_(std::move(comments)),
      group_(UnitsOf(group)) {}

BOOL OneSignerDlg::OnInitDialog() {
  ShowPrompt(kPromptScrollLines);
  EnableWindow(kSigner1Authority, FALSE);
  FillCommentList(kSigner1Comments, comments_);
  // Zero signers skips the rest of the setup and hands the dialog to CancelForEmptyGroup.
  if (FillSignerList(kSigner1List, group_.Get()) == 0) {
    CancelForEmptyGroup(1);
    return TRUE;
  }
  SetCurSel(kSigner1List, 0);
  ShowAuthority(&signer_);
  SetLimitText(kSigner1Password, kPasswordLimit);
  return TRUE;
}

void OneSignerDlg::OnSelChange(UINT id) {
  if (id == kSigner1List) ShowAuthority(&signer_);
}

void OneSignerDlg::OnOK() {
  // If either check fails, the dialog stays open and nothing is written.
  if (!TakeFreeComment(&signer_) || !CheckSigner(&signer_)) return;
  signer_.short_comment = GetDlgItemText(kSigner1Comments);
  WriteAuditRecord(signer_, nullptr);
  ReleaseAllEntries();
  EndDialog(IDOK);
}
