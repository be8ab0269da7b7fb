// How the host fills the manager's change-password dialog for passwd and add-user: the old
// password (only when the dialog asks for it), the new one and its confirmation come from the
// command, never from --answers, then OK; a dialog that stays open after OK (its own warning
// said why) is cancelled. Every other dialog and box goes to the presenter installed before,
// except the notice that the change succeeded: a script learns that from the exit code.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/password_source.h"
#include "platform/ui/presenter.h"

// The change-password dialog and its password edits.
inline constexpr UINT kChangePasswordDialog = 223;
inline constexpr UINT kChangePasswordOld = 1127;
inline constexpr UINT kChangePasswordNew = 1126;
inline constexpr UINT kChangePasswordConfirmation = 1125;

class ChangePasswordAnswer : public Presenter {
 public:
  enum class Field { kOld, kNew, kConfirmation };
  // Puts the field's value into `out`; false when there is none to give.
  using Values = std::function<bool(Field field, SecretText* out)>;

  enum class Outcome {
    kNotShown,
    kAccepted,   // ended with OK
    kCancelled,  // ended otherwise, or cancelled here (problem() says why when it was the host)
  };

  // Install it with a PresenterScope after constructing it: it passes on to the presenter
  // installed when it was made.
  explicit ChangePasswordAnswer(Values values);

  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;
  void Beep(UINT type) override;

  Outcome outcome() const { return outcome_; }
  // Why the host cancelled the dialog (a value missing or not taken); empty otherwise.
  const std::string& problem() const { return problem_; }

 private:
  bool Fill(Dialog& dialog, UINT id, Field field, const char* what);

  Presenter& outer_;
  Values values_;
  Outcome outcome_ = Outcome::kNotShown;
  std::string problem_;
};
