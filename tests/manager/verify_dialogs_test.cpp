// The verification dialogs over a manager whose password check answers from a queue: how each
// check result ends the dialog or keeps it open, the comment refused before any check, and a
// manager without the password check.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "idl/zar_password_results.h"
#include "manager/verify_comment_dialog.h"
#include "manager/verify_password_dialog.h"
#include "module/extension_module.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"
#include "tests/support/manager_stubs.h"

namespace manager_test {
namespace {

// Answers VerifyUserPassword from `answers` and notes "user/password/authority/location".
class CheckingManager
    : public ComObject<CheckingManager, ZARGatrix6Stubs, Also<ZARGatrix6Stubs, IZARGatrix5>,
                       Also<ZARGatrix6Stubs, IZARGatrix>> {
 public:
  std::deque<HRESULT> answers;
  // Each check's arguments as one string, so tests compare exactly what the dialog passed.
  std::vector<std::string> checks;
  HRESULT VerifyUserPassword(BSTR user, BSTR password, BSTR authority, LONG location) override {
    checks.push_back(Utf8FromBstr(user) + "/" + Utf8FromBstr(password) + "/" +
                     Utf8FromBstr(authority) + "/" + std::to_string(location));
    const HRESULT answer = answers.empty() ? E_UNEXPECTED : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
};

// A manager from before the password check.
class OldManager : public ComObject<OldManager, ZARGatrixStubs> {};

class VerifyDialogsTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(CheckingManager::CreateObject(&manager_), S_OK);
  }
  // The dialogs get the manager as a plain IZARGatrix, the same type OldManager is handed as in
  // the last test.
  IZARGatrix* Manager() { return static_cast<IZARGatrix6*>(manager_.Get()); }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : presenter_.boxes()) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  // The members are constructed in this order: module state first, then the presenter, then the
  // scope that installs it.
  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
  ComPtr<CheckingManager> manager_;
};

TEST_F(VerifyDialogsTest, EachCheckResultEndsOrKeepsTheDialog) {
  const std::string wrong = "User Verification: The password of user bob is wrong.";
  const std::string locked =
      "User Verification: User bob gave a wrong password three times in a row and is locked out.";
  const std::string not_given = "User Verification: The electronic signature could not be given.";
  const struct {
    const char* name;
    std::vector<HRESULT> answers;
    int end_code;
    bool locked;
    HRESULT stored;
    std::vector<std::string> boxes;
  } cases[] = {
      {"right at once", {S_OK}, IDOK, false, S_OK, {}},
      {"wrong, then right", {ZAR_E_WRONG_PASSWORD, S_OK}, IDOK, false, S_OK, {wrong}},
      // The lock-out ends the dialog with 3 inside the check, then Cancel: the last code wins.
      {"locked out at the third",
       {ZAR_E_WRONG_PASSWORD, ZAR_E_WRONG_PASSWORD, ZAR_E_LOCKED_OUT},
       IDCANCEL,
       true,
       ZAR_E_LOCKED_OUT,
       {wrong, wrong, locked}},
      {"another failure",
       {ZAR_E_UNKNOWN_USER},
       VerifyDlgBase::kEndedByFailure,
       false,
       ZAR_E_UNKNOWN_USER,
       {not_given}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own presenter and scope, so boxes and dialogs from earlier cases are not
    // counted here.
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    manager_->answers.assign(c.answers.begin(), c.answers.end());
    manager_->checks.clear();
    DialogScript& script = presenter.OnDialog(VerifyPasswordDlg::kTemplateId);
    script.Type(1089, "mallory");  // refused: the name verified is the one given
    for (size_t i = 0; i < c.answers.size(); ++i) {
      // One typed password and one OK per queued answer; "pw0", "pw1" and so on show in `checks`
      // which try was sent.
      script.Type(1091, "pw" + std::to_string(i)).OK();
      // No inspection after the last try, because that answer ends the dialog.
      if (i + 1 < c.answers.size()) {
        // A wrong password stays, selected and focused, for the next try.
        script.Inspect([i](Dialog& d) {
          int start = -1;
          int end = -1;
          ASSERT_TRUE(d.GetSel(1091, &start, &end));
          EXPECT_EQ(d.GetFocusId(), 1091u);
          EXPECT_EQ(start, 0);
          // The selection runs from 0 to the length of the password just typed.
          EXPECT_EQ(end, static_cast<int>(("pw" + std::to_string(i)).size()));
        });
      }
    }
    VerifyPasswordDlg dialog("Verify it.", "bob", "CORP", Manager(), nullptr);
    EXPECT_EQ(dialog.DoModal(), c.end_code);
    EXPECT_EQ(dialog.locked(), c.locked);
    EXPECT_EQ(dialog.stored_result(), c.stored);
    std::vector<std::string> texts;
    for (const ShownBox& box : presenter.boxes()) {
      texts.push_back(box.caption + ": " + box.text);
      EXPECT_EQ(box.icon, "warning");
    }
    EXPECT_EQ(texts, c.boxes);
    ASSERT_EQ(manager_->checks.size(), c.answers.size());
    // The first check carries "bob" from the constructor, the authority "CORP" and location 0.
    EXPECT_EQ(manager_->checks.front(), "bob/pw0/CORP/0");
    ASSERT_FALSE(presenter.dialogs().empty());
    // The first event shows the typing into 1089 was refused because the field is read-only.
    EXPECT_EQ(presenter.dialogs()[0].events.front(), "type 1089 \"mallory\": read-only");
    EXPECT_TRUE(presenter.Problems().empty());
  }
}

TEST_F(VerifyDialogsTest, TheCommentDialogRefusesABlankCommentBeforeAnyCheck) {
  manager_->answers = {S_OK};
  presenter_.OnDialog(VerifyCommentDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1101), "first draft");
        // Four prompt lines give 1102 a vertical scroll bar; the next test shows that three do
        // not.
        EXPECT_EQ(d.GetDlgItemText(1102), "Line 1\nLine 2\nLine 3\nLine 4");
        EXPECT_TRUE(d.GetControl(1102)->vertical_scroll);
        EXPECT_EQ(d.GetDlgItemText(1089), "bob");
        EXPECT_FALSE(d.IsWindowEnabled(1046));
      })
      .Type(1091, "pw")
      .Type(1101, " \t\r\n ")
      .OK()
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetFocusId(), 1101u); })
      .Type(1101, "  Reviewed batch 7.\r\n")
      .OK();
  VerifyCommentDlg dialog("Line 1\nLine 2\nLine 3\nLine 4", "bob", "", "first draft", Manager(),
                          nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.comment(), "Reviewed batch 7.");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Verification Comment: Enter a comment."}));
  // One check only, made after the second OK, with the empty authority leaving "//" in the string.
  EXPECT_EQ(manager_->checks, (std::vector<std::string>{"bob/pw//0"}));
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(VerifyDialogsTest, APromptOfThreeLinesHasNoScrollBar) {
  presenter_.OnDialog(VerifyPasswordDlg::kTemplateId)
      .Inspect([](Dialog& d) { EXPECT_FALSE(d.GetControl(1102)->vertical_scroll); })
      .Cancel();
  VerifyPasswordDlg dialog("a\nb\nc", "bob", "", Manager(), nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(dialog.locked());
  // A cancelled dialog never reaches the password check.
  EXPECT_TRUE(manager_->checks.empty());
}

TEST_F(VerifyDialogsTest, AManagerWithoutThePasswordCheckEndsTheDialogAtTheFirstOk) {
  ComPtr<OldManager> old;
  ASSERT_EQ(OldManager::CreateObject(&old), S_OK);
  presenter_.OnDialog(VerifyPasswordDlg::kTemplateId).Type(1091, "pw").OK();
  VerifyPasswordDlg dialog("Verify it.", "bob", "", old.Get(), nullptr);
  // Without the password check, the first OK ends the dialog with kEndedByFailure and stores
  // E_NOINTERFACE, and no box is shown.
  EXPECT_EQ(dialog.DoModal(), VerifyDlgBase::kEndedByFailure);
  EXPECT_EQ(dialog.stored_result(), E_NOINTERFACE);
  EXPECT_FALSE(dialog.locked());
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
