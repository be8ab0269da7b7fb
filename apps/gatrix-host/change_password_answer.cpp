#include "apps/gatrix-host/change_password_answer.h"

#include <utility>

#include "apps/gatrix-host/dialog_typing.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"

ChangePasswordAnswer::ChangePasswordAnswer(Values values)
    : values_(std::move(values)) {}

int ChangePasswordAnswer::ShowMessageBox(const MessageBoxRequest& box) {
  // Once the dialog has ended with OK, the only box without an icon is the success notice;
  // every refusal after it is a warning or an error.
  if (outcome_ == Outcome::kAccepted && (box.type & MB_ICONMASK) == 0 &&
      (box.type & MB_TYPEMASK) == MB_OK) {
    return IDOK;
  }
  return ForwardingPresenter::ShowMessageBox(box);
}

bool ChangePasswordAnswer::Fill(Dialog& dialog, UINT id, Field field, const char* what) {
  SecretText value;
  if (!values_(field, &value)) {
    problem_ = std::string("the ") + what + " was not given";
    return false;
  }
  return TypeWhole(dialog, id, value.text, what, &problem_);
}

void ChangePasswordAnswer::RunDialog(Dialog& dialog) {
  if (dialog.GetTemplateId() != kChangePasswordDialog) return ForwardingPresenter::RunDialog(dialog);
  DialogDriver driver(dialog);
  outcome_ = Outcome::kCancelled;
  // The dialog enables the old password's edit only when the change needs it.
  if ((dialog.IsWindowEnabled(kChangePasswordOld) &&
       !Fill(dialog, kChangePasswordOld, Field::kOld, "old password")) ||
      !Fill(dialog, kChangePasswordNew, Field::kNew, "new password") ||
      !Fill(dialog, kChangePasswordConfirmation, Field::kConfirmation, "confirmation")) {
    driver.Close();
    return;
  }
  driver.Click(IDOK);
  if (!dialog.IsEnded()) {
    driver.Close();
    return;
  }
  if (dialog.GetEndCode() == IDOK) outcome_ = Outcome::kAccepted;
}
