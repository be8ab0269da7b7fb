// How add-user answers the user list's new-user password dialog: with the name and the two
// passwords the command was given, never with lines of --answers or the terminal. Every other
// dialog and every message box (the dialog's own warnings among them) goes to the presenter
// that was installed before.
#pragma once

#include <string>

#include "apps/gatrix-host/forwarding_presenter.h"

// The new-user password dialog and its controls.
inline constexpr UINT kNewPasswordDialog = 207;
inline constexpr UINT kNewPasswordNameEdit = 1013;
inline constexpr UINT kNewPasswordEdit = 1042;
inline constexpr UINT kNewPasswordConfirmationEdit = 1038;

class NewUserDialogAnswer : public ForwardingPresenter {
 public:
  using Outcome = DialogOutcome;

  // The texts are UTF-8 and must outlive the object. Install it with a PresenterScope after
  // constructing it: it passes on to the presenter installed when it was made.
  NewUserDialogAnswer(const std::string& name, const std::string& password,
                      const std::string& confirmation);

  void RunDialog(Dialog& dialog) override;

  Outcome outcome() const { return outcome_; }
  // Why the dialog was cancelled, for a message; empty when it was not.
  const std::string& problem() const { return problem_; }

 private:
  bool Type(Dialog& dialog, UINT id, const std::string& text, const char* what);

  const std::string& name_;
  const std::string& password_;
  const std::string& confirmation_;
  Outcome outcome_ = Outcome::kNotShown;
  std::string problem_;
};
