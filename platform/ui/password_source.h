// Where a command-line program's passwords come from: the next line of a stream (a script's
// standard input), the terminal without echo, or nobody. A terminal whose echo is turned off is
// put back on every way out, a terminating signal included. A line longer than any password is
// refused whole, never cut into one.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/text/secret_text.h"

class PasswordSource {
 public:
  // Each password is the next line of `fd` (hidden if it is a terminal); no prompt.
  static PasswordSource Lines(int fd);
  // Asks on the terminal `fd` without echo, the prompt written to `prompt`; nobody can be asked
  // when `fd` is not a terminal.
  static PasswordSource Terminal(int fd, FILE* prompt);
  static PasswordSource Nobody();

  // The longest password line taken, in bytes.
  static constexpr size_t kMaxLine = 4096;

  bool CanAsk() const;
  // The next password into `out`; false when there is none (nobody to ask, the input ended, the
  // line too long). The line after a refused one is the next password.
  bool Read(const char* prompt, SecretText* out);
  // Whether a password was asked for when nobody could be asked.
  bool missed() const { return missed_; }
  // Whether a password line was refused as longer than kMaxLine.
  bool too_long() const { return too_long_; }

 private:
  enum class Kind { kLines, kTerminal, kNobody };
  PasswordSource(Kind kind, int fd, FILE* prompt) : kind_(kind), fd_(fd), prompt_(prompt) {}

  Kind kind_;
  int fd_;
  FILE* prompt_;
  bool missed_ = false;
  bool too_long_ = false;
};
