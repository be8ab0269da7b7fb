#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/none_presenter.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "platform/ui/terminal_presenter.h"
#include "platform/ui/ui_trace.h"
#include "platform/ui/wait_cursor.h"

namespace {

std::vector<std::string> g_traced;
void Capture(std::string_view line) { g_traced.emplace_back(line); }

// Records which of its handlers ran; a confirmation box in OnInitDialog shows how boxes raised
// before anything is shown are answered.
class ProbeDialog : public Dialog {
 public:
  explicit ProbeDialog(UINT id = 500) : Dialog(id) {
    SetWindowText("Probe");
    AddControl(10, ControlKind::kEdit);
    AddControl(11, ControlKind::kPasswordEdit);
    AddControl(12, ControlKind::kListBox);
    AddControl(IDOK, ControlKind::kButton, "OK");
    AddControl(IDCANCEL, ControlKind::kButton, "Cancel");
    AddString(12, "first");
    AddString(12, "second");
  }
  std::vector<std::string> log;

 protected:
  void OnOK() override {
    log.push_back("ok");
    if (MessageBox(GetSafeHwnd(), "Save?", "Probe", MB_YESNO) == IDYES) log.push_back("saved");
    Dialog::OnOK();
  }
  void OnCancel() override {
    log.push_back("cancel");
    Dialog::OnCancel();
  }
  void OnSelChange(UINT id) override { log.push_back("selchange " + std::to_string(id)); }
};

TEST(Presenter, ScopesRestoreWhatTheyReplaced) {
  NonePresenter* const none = dynamic_cast<NonePresenter*>(&GetPresenter());
  ASSERT_NE(none, nullptr) << "nothing installed answers with the none presenter";
  ScriptedPresenter outer;
  ScriptedPresenter inner;
  {
    PresenterScope outer_scope(outer);
    EXPECT_EQ(&GetPresenter(), &outer);
    {
      PresenterScope inner_scope(inner);
      EXPECT_EQ(&GetPresenter(), &inner);
      EXPECT_EQ(SetPresenter(&outer), &inner);  // answers the one it replaced
      EXPECT_EQ(SetPresenter(&inner), &outer);
    }
    EXPECT_EQ(&GetPresenter(), &outer);
  }
  EXPECT_EQ(&GetPresenter(), none);
  EXPECT_EQ(SetPresenter(&outer), nullptr);  // the default is answered as null
  EXPECT_EQ(SetPresenter(nullptr), &outer);
}

TEST(Presenter, NoneCancelsDialogsWithoutTheirOkLogic) {
  UiTraceWriter previous = SetUiTraceWriter(Capture);
  g_traced.clear();
  ProbeDialog dialog;
  const int code = dialog.DoModal();
  SetUiTraceWriter(previous);
  EXPECT_EQ(code, IDCANCEL);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
  EXPECT_EQ(g_traced, std::vector<std::string>{"Dialog 500 [Probe] cancelled: nobody to ask"});
}

// The terminal presenter with its input on a pipe, which is not a terminal.
class TerminalOnPipe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    ASSERT_EQ(write(fds_[1], "y\n", 2), 2);
    output_ = std::tmpfile();
    errors_ = std::tmpfile();
    ASSERT_TRUE(output_ && errors_);
  }
  void TearDown() override {
    close(fds_[0]);
    close(fds_[1]);
    std::fclose(output_);
    std::fclose(errors_);
  }
  static std::string Contents(FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
  }

  int fds_[2] = {-1, -1};
  FILE* output_ = nullptr;
  FILE* errors_ = nullptr;
};

TEST_F(TerminalOnPipe, AnswersBoxesWithoutAskingAndCancelsDialogs) {
  TerminalPresenter terminal(fds_[0], output_, errors_);
  PresenterScope scope(terminal);
  EXPECT_EQ(MessageBox(nullptr, "Remove?", "Users", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(AfxMessageBox("Done.", MB_OK), IDOK);
  ProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});

  EXPECT_EQ(Contents(output_), "");
  EXPECT_EQ(Contents(errors_),
            "MessageBox (question) [Users] Remove? {Yes/No} -> No\n"
            "MessageBox Done. {OK} -> OK\n"
            "Dialog 500 [Probe] cancelled: the input is not a terminal\n");
  char unread[4] = {};
  EXPECT_EQ(read(fds_[0], unread, sizeof(unread)), 2) << "the presenter read its input";
}

// The terminal presenter on a pseudo-terminal, answering as a person types.
TEST(TerminalOnPty, ReadsCommandsAnswersAndPasswords) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    GTEST_SKIP() << "no pseudo-terminals here";
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  const std::string typed =
      "type 10 hello world\n"
      "type 11\n"
      "s3cret\n"
      "select 12 1\n"
      "click 99\n"
      "ok\n"
      "maybe\n"
      "y\n"
      "\x04";  // end of input, should anything above go unread
  ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  FILE* output = std::tmpfile();
  ASSERT_NE(output, nullptr);
  {
    TerminalPresenter terminal(slave, output, output);
    PresenterScope scope(terminal);
    ProbeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetDlgItemText(10), "hello world");
    EXPECT_EQ(dialog.GetDlgItemText(11), "s3cret");
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"selchange 12", "ok", "saved"}));
  }
  std::fflush(output);
  std::rewind(output);
  std::string shown;
  for (int c; (c = std::fgetc(output)) != EOF;) shown.push_back(static_cast<char>(c));
  std::fclose(output);
  close(slave);
  close(master);
  EXPECT_NE(shown.find("--- Probe ---"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[password] (filled)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("refused: no such control"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[Probe]\nSave?\n  1) Yes  2) No   [Enter: Yes]"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("answer with a number or a button's name"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("s3cret"), std::string::npos) << "the password was shown";
}

TEST(WaitCursor, ShowsNothing) {
  ScriptedPresenter presenter;
  PresenterScope scope(presenter);
  {
    CWaitCursor wait;
    wait.Restore();
  }
  EXPECT_TRUE(presenter.boxes().empty());
  EXPECT_TRUE(presenter.dialogs().empty());
}

}  // namespace
