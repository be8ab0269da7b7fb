/*
 * Opens the modal editor that matches an ESigTextDialog value, passing the current text as UTF-8
 * and turning the edited UTF-8 text back into a Bstr. If a test has installed a replacement
 * function, that function answers in the editor's place.
 */
#include "settings/esig_text_dialog.h"

#include <utility>

#include "platform/automation/utf.h"
#include "platform/ui/message_box.h"
#include "settings/audit_list_dialog.h"
#include "settings/prompt_text_dialog.h"

namespace {

// Function-local static, empty until SetESigTextDialogForTesting fills it; emptying it again
// brings the real editors back.
ESigTextDialogFunction& Replacement() {
  static ESigTextDialogFunction function;
  return function;
}

// `text` is the dialog's getter as a member pointer; a cancel answers IDCANCEL and leaves *edited
// untouched.
template <typename Dlg, typename Text>
int Run(Dlg& dialog, Text text, Bstr* edited) {
  if (dialog.DoModal() != IDOK) return IDCANCEL;
  *edited = BstrFromUtf8((dialog.*text)());
  return IDOK;
}

}  // namespace

int ShowESigTextDialog(ESigTextDialog which, BSTR current, Bstr* edited) {
  if (const ESigTextDialogFunction& replacement = Replacement()) {
    return replacement(which, current, edited);
  }
  std::string text = Utf8FromBstr(current);
  switch (which) {
    case ESigTextDialog::kAuditList1:
    case ESigTextDialog::kAuditList2: {
      AuditListDlg dialog(std::move(text));
      return Run(dialog, &AuditListDlg::list, edited);
    }
    case ESigTextDialog::kVerifyPrompt:
    case ESigTextDialog::kApprovalPrompt: {
      PromptTextDlg dialog(std::move(text), which == ESigTextDialog::kVerifyPrompt
                                                ? PromptTextDlg::kVerifyMode
                                                : PromptTextDlg::kApprovalMode);
      return Run(dialog, &PromptTextDlg::prompt, edited);
    }
  }
  // Reached only by a value outside the enum's four.
  return IDCANCEL;
}

void SetESigTextDialogForTesting(ESigTextDialogFunction function) {
  Replacement() = std::move(function);
}
