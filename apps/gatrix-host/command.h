// The commands of gatrix-host: each lives in its own file and is listed once in the table of
// main.cpp.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
  std::string extension;  // path of the extension module to load
  std::string home;       // the host's folder: its registry file and drive folders
};

struct HostCommand {
  const char* name;
  const char* usage;  // the arguments after the name, for --help
  const char* summary;
  int (*run)(const HostOptions& options, const std::vector<std::string>& args);
};

int RunInfoCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunRegisterCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunUnregisterCommand(const HostOptions& options, const std::vector<std::string>& args);
