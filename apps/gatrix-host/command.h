// The commands of gatrix-host: each lives in its own file and is listed once in the table of
// main.cpp.
#pragma once

#include <string>
#include <vector>

struct HostOptions {
  std::string extension;  // path of the extension module to load
  std::string home;       // the host's home folder (accounts, store)
  // Who is logged in, trusted as given until password sign-in exists.
  std::string user = "_Administrator";
  long login_state = 2;
  std::string server;  // empty: this machine's name
  bool standalone = false;
  bool audit = true;
};

// Creates the home folder (mode 0700) when it is missing; false with a message on failure.
bool EnsureHomeFolder(const HostOptions& options, std::string* error);

struct HostCommand {
  const char* name;
  const char* usage;  // the arguments after the name, for --help
  const char* summary;
  int (*run)(const HostOptions& options, const std::vector<std::string>& args);
};

int RunInfoCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAccountsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAuditCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunExportCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunImportCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunRegisterCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunUnregisterCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunStatusCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunCheckOutCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunCheckInCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunUndoCheckOutCommand(const HostOptions& options, const std::vector<std::string>& args);
