/*
 * Types a value into a dialog edit and reads it back, refusing text that is not strict UTF-8, that
 * the edit did not take, or that came back different, with the reason in *problem.
 */
#include "apps/gatrix-host/dialog_typing.h"

#include "platform/automation/utf.h"
#include "platform/ui/dialog_driver.h"

bool TypeWhole(Dialog& dialog, UINT id, const std::string& text, const char* what,
               std::string* problem) {
  if (!Utf8ToUtf16Strict(text)) {
    *problem = std::string("the ") + what + " is not UTF-8 text";
    return false;
  }
  const UserAction result = DialogDriver(dialog).Type(id, text);
  if (result != UserAction::kDone) {
    *problem = std::string("its ") + what + " field took nothing: " + DescribeUserAction(result);
    return false;
  }
  // Reading the edit back catches a value cut at the edit's limit; the limit shown is 0 when no
  // control has this id.
  if (dialog.GetDlgItemText(id) != text) {
    const DialogControl* control = dialog.GetControl(id);
    *problem = std::string("the ") + what + " is longer than the dialog takes (" +
               std::to_string(control != nullptr ? control->limit : 0) + " characters)";
    return false;
  }
  return true;
}
