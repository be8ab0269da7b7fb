#include "platform/ui/password_source.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/ui/input_lines.h"

namespace {

// The signals that end the process by default and that a person sends from the terminal (or a
// session sends when it closes): each finds the terminal with echo off unless it is put back.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr size_t kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// What the handler puts back. Written only while the signals above are blocked, so the handler
// never sees them half set.
int g_hidden_fd = -1;
termios g_visible_mode;

extern "C" void RestoreTerminalAndEnd(int signal_number) {
  const int saved_errno = errno;
  // Both calls are async-signal-safe. The signal stays blocked until the handler returns, and
  // then ends the process with its default action.
  if (g_hidden_fd >= 0) tcsetattr(g_hidden_fd, TCSANOW, &g_visible_mode);
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
  errno = saved_errno;
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

// Turns echo off on `fd` for its life and back on when it goes; a terminating signal in between
// puts the terminal back before the process ends.
class HiddenInput {
 public:
  explicit HiddenInput(int fd) : fd_(fd) {
    if (tcgetattr(fd, &visible_) != 0) return;
    const sigset_t set = EndingSignalSet();
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &set, &old_mask);
    g_hidden_fd = fd;
    g_visible_mode = visible_;
    for (size_t i = 0; i < kSignalCount; ++i) {
      struct sigaction current = {};
      sigaction(kEndingSignals[i], nullptr, &current);
      // A signal the process ignores stays ignored: it must not start to end the process.
      if (current.sa_handler == SIG_IGN) continue;
      struct sigaction handler = {};
      handler.sa_handler = RestoreTerminalAndEnd;
      sigemptyset(&handler.sa_mask);
      installed_[i] = sigaction(kEndingSignals[i], &handler, &previous_[i]) == 0;
    }
    termios quiet = visible_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    hidden_ = tcsetattr(fd, TCSANOW, &quiet) == 0;
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    active_ = true;
  }

  ~HiddenInput() {
    if (!active_) return;
    const sigset_t set = EndingSignalSet();
    sigset_t old_mask;
    pthread_sigmask(SIG_BLOCK, &set, &old_mask);
    if (hidden_) tcsetattr(fd_, TCSANOW, &visible_);
    for (size_t i = 0; i < kSignalCount; ++i) {
      if (installed_[i]) sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
    g_hidden_fd = -1;
    // A signal that came in meanwhile is delivered now, to the handler the process had.
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  }

  HiddenInput(const HiddenInput&) = delete;
  HiddenInput& operator=(const HiddenInput&) = delete;

 private:
  int fd_;
  termios visible_ = {};
  bool active_ = false;
  bool hidden_ = false;
  bool installed_[kSignalCount] = {};
  struct sigaction previous_[kSignalCount] = {};
};

}  // namespace

PasswordSource PasswordSource::Lines(int fd) { return PasswordSource(Kind::kLines, fd, nullptr); }

PasswordSource PasswordSource::Terminal(int fd, FILE* prompt) {
  return PasswordSource(Kind::kTerminal, fd, prompt);
}

PasswordSource PasswordSource::Nobody() { return PasswordSource(Kind::kNobody, -1, nullptr); }

bool PasswordSource::CanAsk() const {
  switch (kind_) {
    case Kind::kLines: return true;
    case Kind::kTerminal: return isatty(fd_) == 1;
    case Kind::kNobody: return false;
  }
  return false;
}

bool PasswordSource::Read(const char* prompt, SecretText* out) {
  out->Wipe();
  if (!CanAsk()) {
    missed_ = true;
    return false;
  }
  if (kind_ == Kind::kTerminal && prompt_ != nullptr) {
    std::fputs(prompt, prompt_);
    std::fflush(prompt_);
  }
  std::optional<HiddenInput> hidden;
  if (isatty(fd_) == 1) hidden.emplace(fd_);
  // Room for the longest line up front: a password must not be copied around by the string
  // growing, as it is wiped in one place.
  out->text.reserve(kMaxLine + 1);
  switch (ReadLimitedLine(fd_, kMaxLine, &out->text)) {
    case InputLine::kLine:
      return true;
    case InputLine::kTooLong:
      too_long_ = true;
      break;
    case InputLine::kEnd:
      break;
  }
  out->Wipe();
  return false;
}
