// The presenter of the command-line host: shows boxes and dialogs as text and reads the answers
// as lines, a password without echo. When its input is not a terminal nobody can answer, so boxes
// are printed to the error stream and answered as the none presenter does, and dialogs cancelled.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/ui/presenter.h"

class TerminalPresenter : public Presenter {
 public:
  // Reads from the file descriptor `input`; the streams stay owned by the caller.
  explicit TerminalPresenter(int input = 0, FILE* output = stdout, FILE* errors = stderr);

  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;
  void Beep(UINT type) override;

 private:
  bool Interactive() const;
  // One line without its end; nothing at the end of the input.
  std::optional<std::string> ReadLine(bool echo);
  void Print(const Dialog& dialog);
  // Carries out one command line, telling what was refused.
  void Command(Dialog& dialog, const std::string& line);

  int input_;
  FILE* output_;
  FILE* errors_;
};
