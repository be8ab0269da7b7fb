/*
 * Adds a comment box to the shared verification dialog. The caller's comment fills the box at
 * start. On OK the comment is trimmed, and a blank one is refused with a warning before the base
 * class checks the password.
 */
#include "manager/verify_comment_dialog.h"

#include <utility>

#include "manager/dialog_text.h"
#include "module/resource_strings.h"
#include "resources/ids.h"

VerifyCommentDlg::VerifyCommentDlg(std::string prompt, std::string user_name, std::string authority,
                                   std::string comment, IZARGatrix* manager, HWND parent)
    : VerifyDlgBase(kTemplateId, std::move(prompt), std::move(user_name), std::move(authority),
                    manager, parent),
      comment_(std::move(comment)) {}

BOOL VerifyCommentDlg::OnInitDialog() {
  SetDlgItemText(kComment, comment_);
  return VerifyDlgBase::OnInitDialog();
}

void VerifyCommentDlg::OnOK() {
  // The trimmed text is stored even when it is blank, so comment() after a refusal reads empty.
  comment_ = TrimBlanks(GetDlgItemText(kComment));
  // A blank comment is refused before the password counts toward a lock-out.
  if (comment_.empty()) {
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_ESIG_COMMENT_REQUIRED),
               LoadResourceString(IDS_ESIG_VERIFY_COMMENT_CAPTION), MB_OK | MB_ICONWARNING);
    // Focus returns to the comment box and the dialog stays open for another try.
    GotoDlgCtrl(kComment);
    return;
  }
  VerifyAndEnd();
}
