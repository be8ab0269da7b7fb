// How the host fills the manager's change-password dialog for passwd and add-user: the old
// password (only when the dialog asks for it), the new one and its confirmation come from the
// command, never from --answers, then OK; a dialog that stays open after OK (its own warning
// said why) is cancelled. Every other dialog and box goes to the presenter installed before,
// except the notice that the change succeeded: a script learns that from the exit code.
#pragma once

#include <functional>
#include <string>

#include "apps/gatrix-host/forwarding_presenter.h"
#include "platform/ui/password_source.h"

// The change-password dialog and its password edits.
inline constexpr UINT kChangePasswordDialog = 223;
inline constexpr UINT kChangePasswordOld = 1127;
inline constexpr UINT kChangePasswordNew = 1126;
inline constexpr UINT kChangePasswordConfirmation = 1125;

class ChangePasswordAnswer : public ForwardingPresenter {
 public:
  enum class Field { kOld, kNew, kConfirmation };
  // Puts the field's value into `out`; false when there is none to give.
  using Values = std::function<bool(Field field, SecretText* out)>;

  using Outcome = DialogOutcome;

  explicit ChangePasswordAnswer(Values values);

  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;

  Outcome outcome() const { return outcome_; }
  // Why the host cancelled the dialog (a value missing or not taken); empty otherwise.
  const std::string& problem() const { return problem_; }

 private:
  bool Fill(Dialog& dialog, UINT id, Field field, const char* what);

  Values values_;
  Outcome outcome_ = Outcome::kNotShown;
  std::string problem_;
};
