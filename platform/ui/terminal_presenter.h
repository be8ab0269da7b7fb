// The presenter of the command-line host: shows boxes and dialogs as text and reads the answers
// as lines, from the terminal or from a file of answers. A password control takes its text only
// from the password source, never from those lines. When nobody can answer (no answers file,
// the input not a terminal, or the answers ran out), boxes are printed to the error stream and
// answered as the none presenter does, and dialogs cancelled.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/ui/password_source.h"
#include "platform/ui/presenter.h"

class TerminalPresenter : public Presenter {
 public:
  // Reads from the file descriptor `input`; the streams stay owned by the caller.
  explicit TerminalPresenter(int input = 0, FILE* output = stdout, FILE* errors = stderr);

  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;
  void Beep(UINT type) override;

  // Answers come from the lines of `fd` (a file in the terminal's own command syntax, read in
  // order) instead of the terminal; -1 goes back to the terminal. The caller owns `fd`.
  void AnswerFrom(int fd) { answers_ = fd; }
  // Where password controls take their text; the default asks the terminal without echo. The
  // caller keeps `passwords` alive while it is used; null goes back to the default.
  void TakePasswordsFrom(PasswordSource* passwords) {
    passwords_ = passwords != nullptr ? passwords : &terminal_passwords_;
  }

 private:
  bool Interactive() const;
  // The next answer line, from the answers file or the terminal; nothing when they ended.
  std::optional<std::string> ReadAnswer();
  int AnswerBoxFromFile(const MessageBoxRequest& box);
  void Print(const Dialog& dialog);
  // Carries out one command line, telling what was refused.
  void Command(Dialog& dialog, const std::string& line);
  void TypePassword(Dialog& dialog, UINT id, const std::string& rest);

  int input_;
  FILE* output_;
  FILE* errors_;
  int answers_ = -1;
  PasswordSource terminal_passwords_;
  PasswordSource* passwords_;
};
