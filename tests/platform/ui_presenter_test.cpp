/*
 * Tests the presenters that boxes and dialogs are sent to. GetPresenter answers with a
 * NonePresenter when nothing is installed, and otherwise with the ScriptedPresenter or
 * TerminalPresenter a PresenterScope installed. A TerminalPresenter reads commands from its
 * terminal fd or from a separate answers fd, and reads passwords from a PasswordSource.
 * ProbeDialog raises a Yes/No box from OnOK, so the tests see boxes answered while a dialog is
 * open. Input is fed through pipes and pseudo-terminals, and what was printed is read back from
 * temporary files. The final test forks a child per case to show a password prompt restores echo
 * on every way out.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/none_presenter.h"
#include "platform/ui/password_source.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "platform/ui/terminal_presenter.h"
#include "platform/ui/ui_trace.h"
#include "tests/platform/ui_trace_capture.h"

namespace {

// Records which of its handlers ran; a confirmation box in OnInitDialog shows how boxes raised
// before anything is shown are answered.
class ProbeDialog : public Dialog {
 public:
  // Built in code from id 500 rather than a template: an edit (10), a password edit (11), a list
  // with two entries (12), OK and Cancel.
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
  // Logs "saved" only when the Save? box is answered Yes, then ends with OK whatever the answer.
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
      // Inside the scope, SetPresenter swaps freely and returns the one replaced; putting inner
      // back leaves the inner scope to restore outer when it ends.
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
  // The trace writer is swapped by hand and restored before any check, so a failing expectation
  // cannot leave it installed.
  UiTraceWriter previous = SetUiTraceWriter(Capture);
  g_traced.clear();
  ProbeDialog dialog;
  const int code = dialog.DoModal();
  SetUiTraceWriter(previous);
  EXPECT_EQ(code, IDCANCEL);
  // With nobody to ask, the dialog is cancelled through OnCancel and OnOK never runs.
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
  EXPECT_EQ(g_traced, std::vector<std::string>{"Dialog 500 [Probe] cancelled: nobody to ask"});
}

// The terminal presenter with its input on a pipe, which is not a terminal.
class TerminalOnPipe : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    // The pipe holds "y\n" so the test can later show that a presenter whose input is not a
    // terminal never read it.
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
    // Flushing first puts buffered output in the file before it is read back.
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
  // Input on a pipe counts as not a terminal: boxes get the non-confirming answer, the dialog is
  // cancelled, nothing goes to output, and every trace line goes to errors.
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
  // A pseudo-terminal stands in for a person typing; where none can be opened the test is skipped.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    GTEST_SKIP() << "no pseudo-terminals here";
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  // "type 11" on the password edit prompts and takes the next line, s3cret, as the password;
  // "click 99" names no control; "ok" raises Save?, where "maybe" is refused with a hint and "y"
  // answers Yes.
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
  // The printed form marks the password as filled without its text, and the box lists numbered
  // buttons with Yes as the Enter answer.
  EXPECT_NE(shown.find("[password] (filled)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("refused: no such control"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[Probe]\nSave?\n  1) Yes  2) No   [Enter: Yes]"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("answer with a number or a button's name"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("s3cret"), std::string::npos) << "the password was shown";
}

// A pipe holding `text` and then its end, as a file of answers or a script's standard input.
class InputPipe {
 public:
  // The whole text is written before anyone reads, so it must fit in the pipe's buffer; closing
  // the write end afterwards lets readers see end of input. If pipe or write fails, the object is
  // left as it stands and the failure shows up later when the test reads.
  explicit InputPipe(const std::string& text) {
    if (pipe(fds_) != 0) return;
    if (write(fds_[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    close(fds_[1]);
    fds_[1] = -1;
  }
  ~InputPipe() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;
  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

// The terminal presenter answered from a file of answers: the same commands a person types, in
// order; a password only from the password source.
class TerminalWithAnswers : public TerminalOnPipe {
 protected:
  // Installs a terminal presenter answered by the lines of `answers`, its passwords taken from
  // `passwords` (null: the terminal, which is a pipe here).
  void Install(const std::string& answers, PasswordSource* passwords) {
    // Built in order: answers, terminal, scope; TearDown undoes them in reverse, so the scope
    // restores the previous presenter before the terminal goes, and both are gone before
    // TerminalOnPipe closes the pipe.
    answers_.emplace(answers);
    terminal_.emplace(fds_[0], output_, errors_);
    terminal_->AnswerFrom(answers_->fd());
    terminal_->TakePasswordsFrom(passwords);
    scope_.emplace(*terminal_);
  }
  void TearDown() override {
    scope_.reset();
    terminal_.reset();
    answers_.reset();
    TerminalOnPipe::TearDown();
  }
  // Output and errors together, since prompts and trace lines go to different streams.
  std::string Shown() { return Contents(output_) + Contents(errors_); }

  std::optional<InputPipe> answers_;
  std::optional<TerminalPresenter> terminal_;
  std::optional<PresenterScope> scope_;
};

TEST_F(TerminalWithAnswers, TakesCommandsInOrderAndPasswordsOnlyFromTheSource) {
  InputPipe passwords("s3cret\r\n");
  // The password source reads its own pipe; the CR LF after s3cret is not part of the password.
  PasswordSource source = PasswordSource::Lines(passwords.fd());
  Install(
      "type 10 hello world\n"
      "type 11 leaked\n"  // the text is refused; the password comes from the source
      "select 12 1\n"
      "ok\n"
      "maybe\n"  // not a button: refused, the next line answers
      "y\n"
      "1\n",
      &source);
  ProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetDlgItemText(10), "hello world");
  EXPECT_EQ(dialog.GetDlgItemText(11), "s3cret");
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"selchange 12", "ok", "saved"}));
  EXPECT_EQ(MessageBox(nullptr, "Remove?", "Users", MB_YESNO), IDYES);  // answered "1"
  EXPECT_FALSE(source.missed());

  const std::string shown = Shown();
  EXPECT_NE(shown.find("Probe> type 11\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("refused: the text after \"type 11\" is not used"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("refused answer \"maybe\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("MessageBox [Probe] Save? {Yes/No} -> Yes\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("MessageBox [Users] Remove? {Yes/No} -> Yes\n"), std::string::npos)
      << shown;
  EXPECT_EQ(shown.find("leaked"), std::string::npos) << "text after a password control was shown";
  EXPECT_EQ(shown.find("s3cret"), std::string::npos) << "the password was shown";
  char unread[4] = {};
  // The "y\n" on the terminal pipe is still unread.
  EXPECT_EQ(read(fds_[0], unread, sizeof(unread)), 2) << "the terminal was read";
}

TEST_F(TerminalWithAnswers, WhenTheAnswersRunOutBoxesConfirmNothingAndDialogsAreCancelled) {
  // One answer only: after it the dialog is cancelled, and the later boxes get their
  // non-confirming answers, No and Cancel.
  Install("type 10 partly\n", nullptr);
  ProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
  EXPECT_EQ(MessageBox(nullptr, "Remove?", "Users", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Retry?", "Users", MB_RETRYCANCEL), IDCANCEL);
  const std::string shown = Shown();
  EXPECT_NE(shown.find("Dialog 500 [Probe] cancelled: no answers left\n"), std::string::npos)
      << shown;
}

TEST_F(TerminalWithAnswers, APasswordNobodyCanGiveCancelsTheDialog) {
  // Nobody can never give a password, so "type 11" cancels the dialog and missed() reports that
  // one was needed.
  PasswordSource nobody = PasswordSource::Nobody();
  Install("type 11\nok\n", &nobody);
  ProbeDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
  EXPECT_TRUE(nobody.missed()) << "the caller learns that a password was needed";
  EXPECT_NE(Shown().find("it needs a password and nobody can be asked"), std::string::npos);
}

TEST_F(TerminalWithAnswers, MultiLineEditsTakeAndShowEscapedLineBreaksAndSlidersSlide) {
  Install("type 20 one\\ntwo\\\\n\\x\n"
          "type 21 a\\nb\n"
          "slide 22 11\n"
          "slide 22 3\n"
          "\n"  // prints the dialog again
          "ok\n",
          nullptr);
  Dialog dialog(501);
  dialog.SetWindowText("Lines");
  dialog.AddControl(20, ControlKind::kEdit, "", kControlMultiLine);
  dialog.AddControl(21, ControlKind::kEdit);
  dialog.AddControl(22, ControlKind::kSlider);
  dialog.AddControl(IDOK, ControlKind::kButton, "OK");
  dialog.SetRange(22, 0, 10);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetDlgItemText(20), "one\r\ntwo\\n\\x");
  EXPECT_EQ(dialog.GetDlgItemText(21), "a\\nb") << "a single-line edit takes the text as typed";
  EXPECT_EQ(dialog.GetPos(22), 3);
  const std::string shown = Shown();
  EXPECT_NE(shown.find("refused: outside the range\n"), std::string::npos) << shown;
  // The printed form shows the break as \n again and doubles each backslash.
  EXPECT_NE(shown.find("20  [edit] \"one\\ntwo\\\\n\\\\x\"\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("22  [slider] 3 (0 to 10)\n"), std::string::npos) << shown;
}

// Two lists of the same people; Sign takes list 31's person out of list 32, so that list 32's
// numbers shift under an answers file written against the dialog as first printed.
class ShiftingDialog : public Dialog {
 public:
  ShiftingDialog() : Dialog(502) {
    SetWindowText("Shift");
    AddControl(31, ControlKind::kListBox);
    AddControl(32, ControlKind::kListBox);
    AddControl(33, ControlKind::kButton, "Sign");
    AddControl(IDOK, ControlKind::kButton, "OK");
    for (const char* name : {"bob", "alice", "carol", "7"}) {
      AddString(31, name);
      AddString(32, name);
    }
  }
  std::string second;

 protected:
  // Sign deletes from list 32 the entry at list 31's selected index, so after "alice" (1) is
  // signed, list 32 reads bob, carol, 7 and its later indexes shift.
  void OnClicked(UINT id) override {
    if (id != 33) return;
    const int first = GetCurSel(31);
    if (first != LB_ERR) DeleteString(32, first);
  }
  // Records list 32's selected text, then ends only when the Sign now? box is answered OK.
  void OnOK() override {
    const int index = GetCurSel(32);
    if (index != LB_ERR) second = GetControl(32)->entries[static_cast<size_t>(index)].text;
    if (MessageBox(GetSafeHwnd(), "Sign now?", "Shift", MB_OKCANCEL) == IDOK) Dialog::OnOK();
  }
};

TEST_F(TerminalWithAnswers, SelectTakesTheShownTextAndChangesArePrintedAgain) {
  // "Nobody" matches no entry; "7" in quotes selects the entry reading 7 rather than index 7;
  // CAROL selects carol, ignoring case; the first OK is answered No (Cancel), so the dialog stays
  // until the second OK and "yes".
  Install("select 31 alice\n"
          "click 33\n"
          "focus 31\n"       // changes no field or list: not printed again
          "select 32 Nobody\n"
          "select 32 \"7\"\n"
          "select 32 CAROL\n"
          "ok\n"
          "no\n"            // Cancel of the OK/Cancel box: the dialog stays
          "ok\n"
          "yes\n",
          nullptr);
  ShiftingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.second, "carol");
  const std::string shown = Shown();
  EXPECT_NE(shown.find("Shift> click 33\n\n--- Shift ---\n     31  [list]  0: bob  1:*alice"
                       "  2: carol  3: 7\n     32  [list]  0: bob  1: carol  2: 7\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Shift> focus 31\nShift> select 32 Nobody\n"
                       "refused: no entry reads \"Nobody\"\nShift> select 32 \"7\"\n\n--- Shift"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("32  [list]  0: bob  1:*carol  2: 7\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("MessageBox [Shift] Sign now? {OK/Cancel} -> Cancel\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("MessageBox [Shift] Sign now? {OK/Cancel} -> OK\n"), std::string::npos)
      << shown;
}

TEST(PasswordSource, LinesGiveOnePasswordEachUntilTheInputEnds) {
  // Each line is one password with its CR LF removed; an empty line gives an empty password and
  // the last line counts without a newline; the loop stops at end of input.
  InputPipe input("first\nsecond\r\n\nlast");
  PasswordSource source = PasswordSource::Lines(input.fd());
  EXPECT_TRUE(source.CanAsk());
  std::vector<std::string> read;
  for (SecretText secret; source.Read("unused: ", &secret);) read.push_back(secret.text);
  EXPECT_EQ(read, (std::vector<std::string>{"first", "second", "", "last"}));
  EXPECT_FALSE(source.missed());

  // A terminal source on a pipe cannot ask: Read fails and missed() turns true.
  PasswordSource terminal = PasswordSource::Terminal(input.fd(), stderr);  // a pipe
  SecretText secret;
  EXPECT_FALSE(terminal.CanAsk());
  EXPECT_FALSE(terminal.Read("Password: ", &secret));
  EXPECT_TRUE(terminal.missed());
}

// A password prompt turns echo off; every way out of it, a terminating signal included, must
// leave the terminal showing what is typed again. The prompt runs in a child that has the
// pseudo-terminal as its controlling terminal, so that typed keys send their signals.
TEST(PasswordSource, EveryWayOutOfAPromptPutsEchoBack) {
  const struct {
    const char* what;
    const char* typed;  // sent once echo is off; null: the signal is sent directly
    int signal_sent;
    int ended_by;  // the signal that ended the child; 0: it exited
  } cases[] = {
      {"Ctrl-C", "\x03", 0, SIGINT},
      {"Ctrl-\\", "\x1c", 0, SIGQUIT},
      {"SIGTERM", nullptr, SIGTERM, SIGTERM},
      {"SIGHUP", nullptr, SIGHUP, SIGHUP},
      {"end of input", "\x04", 0, 0},
      {"a password", "typed\n", 0, 0},
  };
  for (const auto& c : cases) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      if (master >= 0) close(master);
      GTEST_SKIP() << "no pseudo-terminals here";
    }
    const std::string slave_path = ptsname(master);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      setsid();
      const int slave = open(slave_path.c_str(), O_RDWR);  // becomes the controlling terminal
      FILE* prompt = std::fopen("/dev/null", "w");
      PasswordSource source = PasswordSource::Terminal(slave, prompt);
      SecretText secret;
      _exit(source.Read("Password: ", &secret) ? 0 : 3);
    }
    termios mode = {};
    bool hidden = false;
    // Polls up to 500 times, 10 ms apart, until echo is off, so nothing is typed before the prompt
    // is waiting.
    for (int i = 0; i < 500 && !hidden; ++i) {
      hidden = tcgetattr(master, &mode) == 0 && (mode.c_lflag & ECHO) == 0;
      if (!hidden) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(hidden) << c.what << ": the prompt did not turn echo off";
    if (c.typed != nullptr) {
      ASSERT_EQ(write(master, c.typed, std::strlen(c.typed)),
                static_cast<ssize_t>(std::strlen(c.typed)));
    } else {
      kill(child, c.signal_sent);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A signal case must end by that same signal, so the prompt puts echo back without stopping
    // the signal's default action.
    if (c.ended_by != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.ended_by)
          << c.what << ": the signal's default action did not end the process";
    } else {
      EXPECT_TRUE(WIFEXITED(status)) << c.what;
    }
    // The master still sees the terminal's mode after the child has gone, so this reads the state
    // the prompt left behind.
    ASSERT_EQ(tcgetattr(master, &mode), 0);
    EXPECT_NE(mode.c_lflag & ECHO, 0u) << c.what << " left the terminal without echo";
    close(master);
  }
}

}  // namespace
