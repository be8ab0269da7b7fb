// Runs the built gatrix-host on a pseudo-terminal as a person at a terminal runs it: standard
// input, output and error are the terminal, what it shows is read as it comes, and a line is
// typed once it has asked for it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/bin_path.h"

// Whether this machine gives out pseudo-terminals.
inline bool PseudoTerminalsAvailable() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return false;
  close(master);
  return true;
}

class HostOnTerminal {
 public:
  // Starts gatrix-host with `arguments` (through the shell); started() is false on a machine
  // without pseudo-terminals.
  explicit HostOnTerminal(const std::string& arguments) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      Close();
      return;
    }
    // Everything the child needs is made before the fork: the test process has threads.
    const std::string slave_path = ptsname(master_);
    const std::string command = "exec '" + BinPath("gatrix-host") + "' " + arguments;
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      const int slave = open(slave_path.c_str(), O_RDWR);  // the controlling terminal
      if (slave < 0) _exit(126);
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      dup2(slave, STDERR_FILENO);
      if (slave > STDERR_FILENO) close(slave);
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) Close();
  }
  ~HostOnTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    Close();
  }
  HostOnTerminal(const HostOnTerminal&) = delete;
  HostOnTerminal& operator=(const HostOnTerminal&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads what it shows until `text` appears after what the last wait found; false when it
  // ended first or nothing came for a minute.
  bool WaitFor(const std::string& text) {
    for (;;) {
      if (const size_t found = shown_.find(text, seen_); found != std::string::npos) {
        seen_ = found + text.size();
        return true;
      }
      if (!ReadSome()) return false;
    }
  }

  void Type(const std::string& line) {
    const std::string typed = line + "\n";
    if (write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
      Close();
      timed_out_ = true;  // it waits for a line that never comes
    }
  }

  // Reads to the end and answers the exit code; -1 when it did not exit normally.
  int Finish() {
    while (ReadSome()) {
    }
    if (pid_ <= 0) return -1;
    // Silent for a minute with the terminal still open: stuck.
    if (timed_out_) kill(pid_, SIGKILL);
    int status = 0;
    const pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    return ended > 0 && !timed_out_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Everything shown, standard output and error together, line ends without the terminal's CR.
  const std::string& shown() const { return shown_; }

 private:
  // False at the end of its output, or after a minute without any.
  bool ReadSome() {
    if (master_ < 0) return false;
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, 60'000) <= 0) {
      timed_out_ = true;
      return false;
    }
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the terminal's last user closed it
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] != '\r') shown_.push_back(buffer[i]);
    }
    return true;
  }
  void Close() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  std::string shown_;
  size_t seen_ = 0;
  bool timed_out_ = false;
};
