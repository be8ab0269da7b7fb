// Runs the built gatrix-host in a separate process as a script would: the arguments through the
// shell, `input` on standard input, and both output streams and the exit code kept apart.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/bin_path.h"

struct HostRun {
  int exit_code = -1;  // -1: did not exit normally
  std::string out;
  std::string err;
};

// `shell_prefix` runs first in the same shell (a limit to set, a signal to ignore).
inline HostRun RunHostBinary(const std::string& arguments, const std::string& input = "",
                             const std::string& shell_prefix = "") {
  HostRun run;
  std::string pattern = (std::filesystem::temp_directory_path() / "gatrix-run-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return run;
  const std::string in_path = pattern + "/stdin";
  const std::string err_path = pattern + "/stderr";
  std::ofstream(in_path, std::ios::binary) << input;
  const std::string command = shell_prefix + "'" + BinPath("gatrix-host") + "' " + arguments +
                              " <'" + in_path + "' 2>'" + err_path + "'";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::stringstream err;
  err << std::ifstream(err_path, std::ios::binary).rdbuf();
  run.err = err.str();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return run;
}
