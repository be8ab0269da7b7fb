// The commands of gatrix-host: each lives in its own file and is listed once in the table of
// main.cpp, from which the command line is built.
#pragma once

#include <string>
#include <vector>

class PasswordSource;

// The exit codes scripts rely on.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // refused or failed; the message on stderr says why
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLoginFailed = 3;

// The built-in administrator: a user of every data set, whose password is a setting.
inline constexpr char kBuiltInAdministrator[] = "_Administrator";

struct HostOptions {
  std::string extension;  // path of the extension module to load
  std::string home;       // the host's home folder (accounts, store)
  // Who logs in (NAME or AUTHORITY\LOGIN); at login states 2 and 3 the password is checked
  // before the command runs, which then runs as the name the user is mapped to.
  std::string user = kBuiltInAdministrator;
  long login_state = 2;
  std::string server;  // empty: this machine's name
  bool standalone = false;
  bool audit = true;
  bool password_stdin = false;
  std::string answers;  // the file that answers boxes and dialogs; empty: none
  // Where the command's passwords come from (standard input, the terminal or nobody); set by
  // main for the command it runs.
  PasswordSource* passwords = nullptr;
};

// Creates the home folder (mode 0700) when it is missing; false with a message on failure.
bool EnsureHomeFolder(const HostOptions& options, std::string* error);

struct HostArgument {
  const char* name;  // null: unused
  const char* help;
};

// One row of the command table. A row without `run` is a group whose rows follow with paths
// that start with its name ("accounts", then "accounts add").
struct HostCommand {
  const char* path;
  const char* summary;
  HostArgument arguments[4];  // the required positional arguments, in order
  int (*run)(const HostOptions& options, const std::vector<std::string>& args);
};

int RunInfoCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAccountsAddCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAccountsListCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAuditCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunExportCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunImportCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunRegisterCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunUnregisterCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunStatusCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunCheckOutCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunCheckInCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunUndoCheckOutCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunReloadCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunVerifyCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunTreeCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunGroupsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunShowGroupCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunShowPermsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunSetGroupCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunSetPermsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAddGroupCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunRenameGroupCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunDeleteGroupCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunPermsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunUsersCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunShowUserCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunShowSettingsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunSetSettingsCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunSetUserCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunAddUserCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunRenameUserCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunDeleteUserCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunJoinCommand(const HostOptions& options, const std::vector<std::string>& args);
int RunLeaveCommand(const HostOptions& options, const std::vector<std::string>& args);
