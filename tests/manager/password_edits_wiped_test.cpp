// Every dialog that takes a password wipes its password edits when it ends, by OK or by Cancel,
// so that the typed password does not stay in memory with the dialog object.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "manager/auth_prompt_dialog.h"
#include "manager/change_password_dialog.h"
#include "manager/new_password_dialog.h"
#include "manager/nt_password_confirm_dialog.h"
#include "manager/one_signer_dialog.h"
#include "manager/two_signer_dialog.h"
#include "manager/verify_comment_dialog.h"
#include "manager/verify_password_dialog.h"
#include "module/extension_module.h"
#include "tests/manager/approval_fixture.h"

namespace manager_test {
namespace {

// bob signs for Ops and carol for QA, each with the password "Pass-" and the name; alice has a
// Windows account.
class PasswordEditsWipedTest : public ApprovalTest {
 protected:
  void SetUp() override {
    ApprovalTest::SetUp();
    // Groups Ops and QA exist before bob and carol are added to them, so bob can sign for Ops and
    // carol for QA in the signer cases.
    Start({u"Ops", u"QA"});
    AddUser(u"bob", {u"Ops"});
    AddUser(u"carol", {u"QA"});
    AddAccount("CORP", "alice", u"Win-pass1");
  }
  // The verification, signer and change-password dialogs take the manager through this interface.
  // No reference is added, so the pointer is good only while manager_ holds the object.
  IZARGatrix* Manager() { return static_cast<IZARGatrix*>(manager_.Get()); }

  // As a member, the extension module's state is in place before SetUp runs and stays until the
  // fixture is destroyed, so it spans every dialog built in the test.
  ModuleStateScope module_scope_{ExtensionModuleState()};
};

// The edit's whole buffer, not only its text, is zero.
bool EditIsWiped(const Dialog& dialog, UINT id) {
  // A missing control counts as not wiped, so a wrong ID fails the test instead of passing
  // silently.
  const DialogControl* edit = dialog.GetControl(id);
  if (edit == nullptr || !edit->text.empty()) return false;
  const char* bytes = edit->text.data();
  // The scan runs over capacity(), not size(). After a plain clear() the size is 0, but the eight
  // bytes of "Pass-bob" would still sit in the buffer and fail here.
  return std::all_of(bytes, bytes + edit->text.capacity(), [](char c) { return c == 0; });
}

TEST_F(PasswordEditsWipedTest, EachPasswordDialogWipesItsEditsWhenItEnds) {
  // The one-signer and two-signer cases capture this record by reference, so it must outlive the
  // loop.
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  using Fill = std::function<void(DialogScript&)>;
  const Fill verify = [](DialogScript& s) { s.Type(VerifyDlgBase::kPassword, "Pass-bob"); };
  // For each dialog: a trace label, the template the presenter answers, a factory called only
  // after the script is queued, the typing to do, and the edit IDs that must hold text while open
  // and be zeroed after.
  const struct {
    const char* what;
    UINT template_id;
    std::function<std::unique_ptr<Dialog>()> make;
    Fill fill;
    std::vector<UINT> passwords;
  } cases[] = {
      {"new password", NewPasswordDlg::kTemplateId,
       [] { return std::make_unique<NewPasswordDlg>("bob", false, 0, "", nullptr, nullptr); },
       [](DialogScript& s) {
         // Both entries are identical, so the OK run can end with IDOK, which the ASSERT below
         // demands.
         s.Type(NewPasswordDlg::kNewPassword, "Fresh1pass")
             .Type(NewPasswordDlg::kConfirmation, "Fresh1pass");
       },
       {NewPasswordDlg::kNewPassword, NewPasswordDlg::kConfirmation}},
      {"Windows password", NTPasswordConfirmDlg::kTemplateId,
       [] { return std::make_unique<NTPasswordConfirmDlg>("alice", "CORP", nullptr); },
       [](DialogScript& s) {
         // The same password AddAccount gave CORP\alice in SetUp.
         s.Type(NTPasswordConfirmDlg::kPassword, "Win-pass1")
             .Type(NTPasswordConfirmDlg::kConfirmation, "Win-pass1");
       },
       {NTPasswordConfirmDlg::kPassword, NTPasswordConfirmDlg::kConfirmation}},
      {"verification with comment", VerifyCommentDlg::kTemplateId,
       [this] {
         return std::make_unique<VerifyCommentDlg>("", "bob", "", "checked", Manager(), nullptr);
       },
       verify, {VerifyDlgBase::kPassword}},
      {"verification", VerifyPasswordDlg::kTemplateId,
       [this] { return std::make_unique<VerifyPasswordDlg>("", "bob", "", Manager(), nullptr); },
       verify, {VerifyDlgBase::kPassword}},
      {"one signer", OneSignerDlg::kTemplateId,
       [&] {
         return std::make_unique<OneSignerDlg>(Manager(), false, "", "", "", record.Get(),
                                               Bstr(u"Ops").Get());
       },
       [](DialogScript& s) {
         // The comment is typed before the password, as each signer's entry is filled in that
         // order.
         s.Type(OneSignerDlg::kSigner1FreeComment, "fine")
             .Type(OneSignerDlg::kSigner1Password, "Pass-bob");
       },
       {OneSignerDlg::kSigner1Password}},
      {"two signers", TwoSignerDlg::kTemplateId,
       [&] {
         return std::make_unique<TwoSignerDlg>(Manager(), false, "", "", "", "", record.Get(),
                                               Bstr(u"Ops").Get(), Bstr(u"QA").Get());
       },
       [](DialogScript& s) {
         // bob's entry is signed with kSignFirst before carol's fields are filled. Both signer
         // password edits are then checked after the dialog ends.
         s.Type(TwoSignerDlg::kSigner1FreeComment, "first")
             .Type(TwoSignerDlg::kSigner1Password, "Pass-bob")
             .Click(TwoSignerDlg::kSignFirst)
             .Type(TwoSignerDlg::kSigner2FreeComment, "second")
             .Type(TwoSignerDlg::kSigner2Password, "Pass-carol");
       },
       {TwoSignerDlg::kSigner1Password, TwoSignerDlg::kSigner2Password}},
      {"authentication", AuthPromptDlg::kTemplateId,
       [] {
         return std::make_unique<AuthPromptDlg>(AuthPromptDlg::Mode::kSingleUser, false, "bob",
                                                nullptr);
       },
       [](DialogScript& s) { s.Type(AuthPromptDlg::kPassword, "Pass-bob"); },
       {AuthPromptDlg::kPassword}},
      {"change password", ChangePasswordDlg::kTemplateId,
       [this] {
         return std::make_unique<ChangePasswordDlg>(Manager(), false, true, "bob", "", "here",
                                                    nullptr);
       },
       [](DialogScript& s) {
         s.Type(ChangePasswordDlg::kOldPassword, "Pass-bob")
             .Type(ChangePasswordDlg::kNewPassword, "Fresh1pass")
             .Type(ChangePasswordDlg::kConfirmation, "Fresh1pass");
       },
       {ChangePasswordDlg::kOldPassword, ChangePasswordDlg::kNewPassword,
        ChangePasswordDlg::kConfirmation}},
  };
  // Every case runs once ending with OK and once with Cancel, so each dialog's wipe is proven on
  // both paths.
  for (const auto& c : cases) {
    for (const int ending : {IDOK, IDCANCEL}) {
      SCOPED_TRACE(std::string(c.what) + (ending == IDOK ? ", OK" : ", Cancel"));
      // The script must be queued before the dialog is made, because DoModal consumes the next
      // script queued for that template.
      DialogScript& script = presenter_.OnDialog(c.template_id);
      c.fill(script);
      // This runs while the dialog is open. It proves each password edit really held text, so an
      // empty edit afterwards shows a wipe and not an edit that was never filled.
      script.Inspect([&](Dialog& d) {
        for (UINT id : c.passwords) EXPECT_FALSE(d.GetDlgItemText(id).empty()) << id;
      });
      if (ending == IDOK) {
        script.OK();
      } else {
        script.Cancel();
      }
      // The dialog object is kept past DoModal so its controls can still be read once it has
      // ended.
      const std::unique_ptr<Dialog> dialog = c.make();
      // On a mismatch, the texts of any message boxes shown are printed to explain why the dialog
      // ended differently.
      ASSERT_EQ(dialog->DoModal(), ending) << testing::PrintToString(BoxTexts());
      for (UINT id : c.passwords) EXPECT_TRUE(EditIsWiped(*dialog, id)) << id;
    }
  }
  // Checked once after all sixteen runs, so a problem from any run fails the test.
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
}

}  // namespace
}  // namespace manager_test
