// The editors of the e-signature texts that the inspector opens on its own: the comment list of
// either approver and the prompt of the verification or signer dialogs. One entry point, which
// tests may replace to script the answer without the dialogs.
#pragma once

#include <functional>

#include "platform/automation/bstr.h"

enum class ESigTextDialog {
  kAuditList1,      // the comments offered to approver 1
  kAuditList2,      // the comments offered to approver 2
  kVerifyPrompt,    // the prompt text, verification mode
  kApprovalPrompt,  // the prompt text, approval mode
};

using ESigTextDialogFunction =
    std::function<int(ESigTextDialog which, BSTR current, Bstr* edited)>;

// Shows the editor modally, without a parent, with `current` (null is empty) and answers IDOK
// with the edited text in *edited, or IDCANCEL leaving *edited alone.
int ShowESigTextDialog(ESigTextDialog which, BSTR current, Bstr* edited);

// Puts `function` in the editor's place; an empty function gives the editor back.
void SetESigTextDialogForTesting(ESigTextDialogFunction function);
