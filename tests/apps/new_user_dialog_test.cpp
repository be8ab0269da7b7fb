// add-user's answer to the new-user password dialog: the name and both passwords go into the
// dialog's fields and OK is pressed; a value the field would cut, or a dialog that stays open
// after OK, cancels it; every box and every other dialog reaches the presenter installed before.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/new_user_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_presenter.h"

namespace {

// The dialog's fields and limits; OK keeps it open with a warning when the two passwords differ.
class PasswordDialog : public Dialog {
 public:
  PasswordDialog() : Dialog(kNewPasswordDialog) {
    AddControl(kNewPasswordNameEdit, ControlKind::kEdit, "", 0, 20);
    AddControl(kNewPasswordEdit, ControlKind::kPasswordEdit, "", 0, 14);
    AddControl(kNewPasswordConfirmationEdit, ControlKind::kPasswordEdit, "", 0, 14);
    AddControl(IDOK, ControlKind::kButton, "OK");
    AddControl(IDCANCEL, ControlKind::kButton, "Cancel");
  }

 protected:
  void OnOK() override {
    if (GetDlgItemText(kNewPasswordEdit) != GetDlgItemText(kNewPasswordConfirmationEdit)) {
      MessageBox(GetSafeHwnd(), "The passwords differ.", "Password", MB_OK | MB_ICONWARNING);
      return;
    }
    Dialog::OnOK();
  }
};

TEST(NewUserDialog, FillsTheFieldsOrCancels) {
  using Outcome = NewUserDialogAnswer::Outcome;
  const std::string fourteen(14, 'p');
  const struct {
    std::string name, password, confirmation;
    Outcome outcome;
    int end_code;
    const char* problem;
    size_t boxes;
  } cases[] = {
      {"alice", "Secret1", "Secret1", Outcome::kAccepted, IDOK, "", 0},
      {"alice", fourteen, fourteen, Outcome::kAccepted, IDOK, "", 0},
      {"alice", fourteen + "p", fourteen + "p", Outcome::kCancelled, IDCANCEL,
       "the password is longer than the dialog takes (14 characters)", 0},
      {std::string(21, 'n'), "x", "x", Outcome::kCancelled, IDCANCEL,
       "the name is longer than the dialog takes (20 characters)", 0},
      {"alice", "Secret1", "Secret2", Outcome::kCancelled, IDCANCEL,
       "it did not accept the name or the password", 1},
  };
  for (const auto& c : cases) {
    ScriptedPresenter outer;
    PasswordDialog dialog;
    {
      PresenterScope scope(outer);
      NewUserDialogAnswer inner(c.name, c.password, c.confirmation);
      PresenterScope inner_scope(inner);
      EXPECT_EQ(dialog.DoModal(), c.end_code) << c.problem;
      EXPECT_EQ(inner.outcome(), c.outcome) << c.problem;
      EXPECT_EQ(inner.problem(), c.problem);
    }
    if (c.outcome == Outcome::kAccepted) {
      EXPECT_EQ(dialog.GetDlgItemText(kNewPasswordNameEdit), c.name);
      EXPECT_EQ(dialog.GetDlgItemText(kNewPasswordEdit), c.password);
    }
    // The dialog's warning went to the presenter the answer passes on to.
    EXPECT_EQ(outer.boxes().size(), c.boxes) << c.problem;
  }
}

TEST(NewUserDialog, OtherDialogsGoToThePresenterInstalledBefore) {
  ScriptedPresenter outer;
  outer.OnDialog(500).OK();
  PresenterScope scope(outer);
  NewUserDialogAnswer answer("alice", "Secret1", "Secret1");
  PresenterScope inner_scope(answer);
  Dialog other(500);
  other.AddControl(IDOK, ControlKind::kButton, "OK");
  EXPECT_EQ(other.DoModal(), IDOK);
  EXPECT_EQ(answer.outcome(), NewUserDialogAnswer::Outcome::kNotShown);
  EXPECT_TRUE(outer.Problems().empty());
}

}  // namespace
