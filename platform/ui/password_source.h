// Where a command-line program's passwords come from: the next line of a stream (a script's
// standard input), the terminal without echo, or nobody. A terminal whose echo is turned off is
// put back on every way out, a terminating signal included.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/text/secret_text.h"

// One line of `fd` without its end (a "\r" before the "\n" dropped), read a byte at a time so
// that nothing after it is taken from the stream; nothing at the end of the input. A line longer
// than 64 KiB is cut there. On a terminal with `echo` false, the typed text is not shown.
std::optional<std::string> ReadInputLine(int fd, bool echo = true);

class PasswordSource {
 public:
  // Each password is the next line of `fd` (hidden if it is a terminal); no prompt.
  static PasswordSource Lines(int fd);
  // Asks on the terminal `fd` without echo, the prompt written to `prompt`; nobody can be asked
  // when `fd` is not a terminal.
  static PasswordSource Terminal(int fd, FILE* prompt);
  static PasswordSource Nobody();

  bool CanAsk() const;
  // The next password into `out`; false when there is none (nobody to ask, the input ended).
  bool Read(const char* prompt, SecretText* out);
  // Whether a password was asked for when nobody could be asked.
  bool missed() const { return missed_; }

 private:
  enum class Kind { kLines, kTerminal, kNobody };
  PasswordSource(Kind kind, int fd, FILE* prompt) : kind_(kind), fd_(fd), prompt_(prompt) {}

  Kind kind_;
  int fd_;
  FILE* prompt_;
  bool missed_ = false;
};
