/*
 * Fills the new-user password dialog for add-user. It types the name and both passwords in order,
 * then clicks OK and records an outcome and a problem text. Any other dialog template goes on to
 * the forwarded presenter.
 */
#include "apps/gatrix-host/new_user_dialog.h"

#include "apps/gatrix-host/dialog_typing.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"

NewUserDialogAnswer::NewUserDialogAnswer(const std::string& name, const std::string& password,
                                         const std::string& confirmation)
    : name_(name), password_(password), confirmation_(confirmation) {}

bool NewUserDialogAnswer::Type(Dialog& dialog, UINT id, const std::string& text,
                               const char* what) {
  return TypeWhole(dialog, id, text, what, &problem_);
}

void NewUserDialogAnswer::RunDialog(Dialog& dialog) {
  if (dialog.GetTemplateId() != kNewPasswordDialog) return ForwardingPresenter::RunDialog(dialog);
  DialogDriver driver(dialog);
  // Starting at cancelled means every early return leaves the dialog cancelled unless OK actually
  // ends it.
  outcome_ = Outcome::kCancelled;
  // Typing stops at the first edit that fails, and TypeWhole writes the reason into problem_.
  if (!Type(dialog, kNewPasswordNameEdit, name_, "name") ||
      !Type(dialog, kNewPasswordEdit, password_, "password") ||
      !Type(dialog, kNewPasswordConfirmationEdit, confirmation_, "confirmation")) {
    driver.Close();
    return;
  }
  driver.Click(IDOK);
  // The dialog is still open after OK only when its own checks refused the input.
  if (!dialog.IsEnded()) {
    // Its own warning said why, through the presenter passed on to.
    problem_ = "it did not accept the name or the password";
    driver.Close();
    return;
  }
  if (dialog.GetEndCode() == IDOK) {
    outcome_ = Outcome::kAccepted;
  } else {
    problem_ = "it was closed without OK";
  }
}
