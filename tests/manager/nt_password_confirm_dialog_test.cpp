// The Windows password confirmation over a manager whose account check answers from one known
// password: what counts as a failure, the give-up after three, and that a password is never
// shown or left in the edits. Also the user-text dialog, which shares its title text.
#include "manager/nt_password_confirm_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "manager/user_text_dialog.h"
#include "module/extension_module.h"
#include "platform/automation/utf.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/runtime.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"
#include "tests/support/manager_stubs.h"

namespace manager_test {
namespace {

using ConfirmDlg = NTPasswordConfirmDlg;

// Each object is a new manager, as the dialog makes one per check; the state is the class's.
class AccountCheckingManager : public ComObject<AccountCheckingManager, ZARGatrixStubs> {
 public:
  // This is the one password IsSSPIUserValid accepts; SetUp sets it for each test.
  static inline std::string valid_password;
  static inline std::vector<std::string> checks;  // "user/password/domain"
  HRESULT IsSSPIUserValid(BSTR user, BSTR password, BSTR domain) override {
    // Every call is logged before the comparison, so checks counts each attempt that reached the
    // account check.
    checks.push_back(Utf8FromBstr(user) + "/" + Utf8FromBstr(password) + "/" +
                     Utf8FromBstr(domain));
    return Utf8FromBstr(password) == valid_password ? S_OK : S_FALSE;
  }
};

class NTPasswordConfirmDlgTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    AccountCheckingManager::valid_password = "Win-pass1";
    AccountCheckingManager::checks.clear();
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory::Create(&AccountCheckingManager::CreateInstance, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    RevokeClassFactory(CLSID_ZARGatrix);
    ASSERT_EQ(RegisterClassFactory(CLSID_ZARGatrix, factory.Get()), S_OK);
  }
  void TearDown() override { RevokeClassFactory(CLSID_ZARGatrix); }

  // One attempt types both edits and presses OK. It returns the script, so attempts can chain.
  static DialogScript& Attempt(DialogScript& script, const std::string& password,
                               const std::string& confirmation) {
    return script.Type(ConfirmDlg::kPassword, password)
        .Type(ConfirmDlg::kConfirmation, confirmation)
        .OK();
  }
  // Each entry is formed as "caption: text", the same form as kNotConfirmed and kGivenUp.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : presenter_.boxes()) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }
  // No box, dialog event or title shows a password typed in the test.
  void ExpectNoPasswordShown(const std::vector<std::string>& passwords) const {
    for (const std::string& password : passwords) {
      for (const ShownBox& box : presenter_.boxes()) {
        EXPECT_EQ(box.text.find(password), std::string::npos);
        EXPECT_EQ(box.caption.find(password), std::string::npos);
      }
      for (const DialogRun& run : presenter_.dialogs()) {
        EXPECT_EQ(run.title.find(password), std::string::npos);
        for (const std::string& event : run.events) {
          EXPECT_EQ(event.find(password), std::string::npos) << event;
        }
      }
    }
  }

  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
};

const std::string kNotConfirmed =
    "Windows Password: The password is not correct, or the password and its confirmation "
    "differ.";
const std::string kGivenUp =
    "Windows Password Not Confirmed: The Windows password was entered wrongly too many times. "
    "The account is not taken.";

TEST_F(NTPasswordConfirmDlgTest, TheRightPasswordTwiceConfirmsTheAccount) {
  presenter_.OnDialog(ConfirmDlg::kTemplateId)
      .Inspect([](Dialog& dialog) {
        // Focus starts on the password edit. Both edits are password edits with the dialog's
        // limit.
        EXPECT_EQ(dialog.GetFocusId(), ConfirmDlg::kPassword);
        for (UINT id : {ConfirmDlg::kPassword, ConfirmDlg::kConfirmation}) {
          ASSERT_NE(dialog.GetControl(id), nullptr);
          EXPECT_EQ(dialog.GetControl(id)->kind, ControlKind::kPasswordEdit);
          EXPECT_EQ(dialog.GetControl(id)->limit, ConfirmDlg::kPasswordLimit);
        }
      })
      .Type(ConfirmDlg::kPassword, "Win-pass1")
      .Type(ConfirmDlg::kConfirmation, "Win-pass1")
      .OK();
  ConfirmDlg dialog("alice", "CORP", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(presenter_.dialogs().size(), 1u);
  EXPECT_EQ(presenter_.dialogs()[0].title, "Windows Account: alice");
  // The check receives the constructor's user and domain around the typed password.
  EXPECT_EQ(AccountCheckingManager::checks, (std::vector<std::string>{"alice/Win-pass1/CORP"}));
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(dialog.failures(), 0);
  ExpectNoPasswordShown({"Win-pass1"});
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTPasswordConfirmDlgTest, AWrongCheckAndADifferingConfirmationEachCountAsAFailure) {
  DialogScript& script = presenter_.OnDialog(ConfirmDlg::kTemplateId);
  Attempt(script, "wrong-1", "wrong-1");      // equal, but Windows refuses
  // Both attempts show kNotConfirmed and count as failures. The edits are emptied, focus returns
  // to the password edit, and the dialog stays open.
  Attempt(script, "Win-pass1", "win-pass1");  // Windows accepts; the confirmation differs in case
  script.Inspect([](Dialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(ConfirmDlg::kPassword), "");
    EXPECT_EQ(dialog.GetDlgItemText(ConfirmDlg::kConfirmation), "");
    EXPECT_EQ(dialog.GetFocusId(), ConfirmDlg::kPassword);
    EXPECT_TRUE(dialog.IsRunning()) << "a failure keeps the dialog open";
  });
  Attempt(script, "Win-pass1", "Win-pass1");
  ConfirmDlg dialog("alice", "CORP", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.failures(), 2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kNotConfirmed, kNotConfirmed}));
  for (const ShownBox& box : presenter_.boxes()) EXPECT_EQ(box.type, MB_OK);
  // The attempt whose confirmation differs is still checked, so the check log has three entries
  // for three attempts.
  EXPECT_EQ(AccountCheckingManager::checks,
            (std::vector<std::string>{"alice/wrong-1/CORP", "alice/Win-pass1/CORP",
                                      "alice/Win-pass1/CORP"}))
      << "Windows is asked at every attempt";
  ExpectNoPasswordShown({"wrong-1", "Win-pass1", "win-pass1"});
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTPasswordConfirmDlgTest, AfterThreeFailuresTheNextOkGivesUpEvenWithTheRightPassword) {
  DialogScript& script = presenter_.OnDialog(ConfirmDlg::kTemplateId);
  Attempt(script, "wrong-1", "wrong-1");
  Attempt(script, "wrong-2", "wrong-2");
  Attempt(script, "wrong-3", "wrong-3");
  // After three failures, this fourth OK gives up without a check. It shows kGivenUp, ends with
  // IDCANCEL and leaves both edits empty.
  script.Type(ConfirmDlg::kPassword, "Win-pass1").Type(ConfirmDlg::kConfirmation, "Win-pass1").OK();
  ConfirmDlg dialog("alice", "CORP", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.failures(), 3);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{kNotConfirmed, kNotConfirmed, kNotConfirmed, kGivenUp}));
  EXPECT_EQ(AccountCheckingManager::checks.size(), 3u) << "the fourth is not checked";
  EXPECT_EQ(dialog.GetDlgItemText(ConfirmDlg::kPassword), "");
  EXPECT_EQ(dialog.GetDlgItemText(ConfirmDlg::kConfirmation), "");
  ExpectNoPasswordShown({"wrong-1", "wrong-2", "wrong-3", "Win-pass1"});
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTPasswordConfirmDlgTest, WithoutAManagerEveryAttemptFails) {
  // Without a registered manager, the attempt shows kNotConfirmed and counts as one failure. The
  // queued Cancel then ends the run.
  RevokeClassFactory(CLSID_ZARGatrix);
  DialogScript& script = presenter_.OnDialog(ConfirmDlg::kTemplateId);
  Attempt(script, "Win-pass1", "Win-pass1");
  script.Cancel();
  ConfirmDlg dialog("alice", "CORP", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.failures(), 1);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kNotConfirmed}));
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTPasswordConfirmDlgTest, UserTextNamesTheUserAndGivesBackWhatOkTook) {
  presenter_.OnDialog(UserTextDlg::kTemplateId)
      .Inspect([](Dialog& dialog) { EXPECT_EQ(dialog.GetDlgItemText(UserTextDlg::kText), ""); })
      .Type(UserTextDlg::kText, "some text")
      .OK();
  presenter_.OnDialog(UserTextDlg::kTemplateId).Type(UserTextDlg::kText, "other").Cancel();
  UserTextDlg dialog("Operator 7", nullptr);
  // GetText is empty before the run and after a Cancel, even though "other" was typed. Only OK
  // keeps the text.
  EXPECT_EQ(dialog.GetText(), "");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetText(), "some text");
  UserTextDlg cancelled("Operator 7", nullptr);
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.GetText(), "");
  ASSERT_EQ(presenter_.dialogs().size(), 2u);
  // The title uses the same "Windows Account: " form as the password confirmation.
  EXPECT_EQ(presenter_.dialogs()[0].title, "Windows Account: Operator 7");
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
