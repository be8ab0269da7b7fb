// The commands of gatrix-host: each lives in its own file and is listed once in the table of
// main.cpp, from which the command line is built.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/gatrix-host/home_lock.h"

class PasswordSource;

// The exit codes scripts rely on.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;  // refused or failed; the message on stderr says why
inline constexpr int kExitUsage = 2;
inline constexpr int kExitLoginFailed = 3;

// A password line longer than any password is refused whole: bad usage, whoever read it.
inline constexpr char kPasswordLineTooLong[] = "gatrix-host: the password line is too long\n";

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
  bool password_stdin = false;
  std::string answers;  // the file that answers boxes and dialogs; empty: none
  // Where the command's passwords come from (standard input, the terminal or nobody); set by
  // main for the command it runs.
  PasswordSource* passwords = nullptr;
  // The home's lock as main took it for the command; null when it took none (and in tests that
  // call a command in process).
  HomeLock* home_lock = nullptr;
};

// Creates the home folder (mode 0700) when it is missing; false with a message naming it when
// it cannot be made, is a symbolic link or no folder, belongs to another user, or may be written
// by its group or others.
bool EnsureHomeFolder(const HostOptions& options, std::string* error);

// What a command was given: its positional arguments in order (optional ones left out are
// missing from the end) and the options it was given, by name ("--comment"; a flag's value is
// empty).
class CommandArgs : public std::vector<std::string> {
 public:
  using std::vector<std::string>::vector;
  CommandArgs(std::vector<std::string> positional)  // NOLINT: tests pass plain lists
      : std::vector<std::string>(std::move(positional)) {}

  // The option's value; null when it was not given.
  const std::string* Option(std::string_view name) const {
    const auto found = options.find(name);
    return found == options.end() ? nullptr : &found->second;
  }
  bool Has(std::string_view name) const { return Option(name) != nullptr; }

  std::map<std::string, std::string, std::less<>> options;
};

enum class ArgumentKind {
  kRequired,  // a positional argument
  kOptional,  // a positional argument that may be left out (only after the required ones)
  kOption,    // "--name VALUE"
  kFlag,      // "--name"
  kRest,      // every positional argument left, none or more (only last of the positional ones)
};

struct HostArgument {
  const char* name;  // null: unused; options and flags start with "--"
  const char* help;
  ArgumentKind kind = ArgumentKind::kRequired;
};

// One row of the command table. A row without `run` is a group whose rows follow with paths
// that start with its name ("accounts", then "accounts add").
struct HostCommand {
  const char* path;
  const char* summary;
  HostArgument arguments[14];  // positional arguments in order, then options
  int (*run)(const HostOptions& options, const CommandArgs& args);
  // How the command holds the home's lock while it runs: exclusive unless the row says that it
  // only reads (shared) or keeps nothing in the home (none).
  HomeLockKind lock = HomeLockKind::kExclusive;
};

int RunInfoCommand(const HostOptions& options, const CommandArgs& args);
int RunAccountsAddCommand(const HostOptions& options, const CommandArgs& args);
int RunAccountsListCommand(const HostOptions& options, const CommandArgs& args);
int RunAuditCommand(const HostOptions& options, const CommandArgs& args);
int RunExportCommand(const HostOptions& options, const CommandArgs& args);
int RunImportCommand(const HostOptions& options, const CommandArgs& args);
int RunRegisterCommand(const HostOptions& options, const CommandArgs& args);
int RunUnregisterCommand(const HostOptions& options, const CommandArgs& args);
int RunStatusCommand(const HostOptions& options, const CommandArgs& args);
int RunCheckOutCommand(const HostOptions& options, const CommandArgs& args);
int RunCheckInCommand(const HostOptions& options, const CommandArgs& args);
int RunUndoCheckOutCommand(const HostOptions& options, const CommandArgs& args);
int RunReloadCommand(const HostOptions& options, const CommandArgs& args);
int RunVerifyCommand(const HostOptions& options, const CommandArgs& args);
int RunUnlockCommand(const HostOptions& options, const CommandArgs& args);
int RunESigStatusCommand(const HostOptions& options, const CommandArgs& args);
int RunESigVerifyCommand(const HostOptions& options, const CommandArgs& args);
int RunESigApproveCommand(const HostOptions& options, const CommandArgs& args);
int RunESigExternalCommand(const HostOptions& options, const CommandArgs& args);
int RunAuthUserCommand(const HostOptions& options, const CommandArgs& args);
int RunAuthGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunInGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunGroupGuidCommand(const HostOptions& options, const CommandArgs& args);
int RunGroupNameCommand(const HostOptions& options, const CommandArgs& args);
int RunTreeCommand(const HostOptions& options, const CommandArgs& args);
int RunGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunShowGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunShowPermsCommand(const HostOptions& options, const CommandArgs& args);
int RunSetGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunSetPermsCommand(const HostOptions& options, const CommandArgs& args);
int RunAddGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunRenameGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunDeleteGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunPermsCommand(const HostOptions& options, const CommandArgs& args);
int RunUsersCommand(const HostOptions& options, const CommandArgs& args);
int RunShowUserCommand(const HostOptions& options, const CommandArgs& args);
int RunShowSettingsCommand(const HostOptions& options, const CommandArgs& args);
int RunSetSettingsCommand(const HostOptions& options, const CommandArgs& args);
int RunSetUserCommand(const HostOptions& options, const CommandArgs& args);
int RunAddUserCommand(const HostOptions& options, const CommandArgs& args);
int RunRenameUserCommand(const HostOptions& options, const CommandArgs& args);
int RunDeleteUserCommand(const HostOptions& options, const CommandArgs& args);
int RunJoinCommand(const HostOptions& options, const CommandArgs& args);
int RunLeaveCommand(const HostOptions& options, const CommandArgs& args);
int RunPasswdCommand(const HostOptions& options, const CommandArgs& args);
int RunImportAccountsCommand(const HostOptions& options, const CommandArgs& args);
int RunMapAccountCommand(const HostOptions& options, const CommandArgs& args);
int RunWorkstationPermsCommand(const HostOptions& options, const CommandArgs& args);
int RunProjectsCommand(const HostOptions& options, const CommandArgs& args);
int RunAddProjectCommand(const HostOptions& options, const CommandArgs& args);
int RunProjectWorkstationGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunWorkstationGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunShowWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunShowWorkstationCommand(const HostOptions& options, const CommandArgs& args);
int RunSetWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunSetWorkstationCommand(const HostOptions& options, const CommandArgs& args);
int RunAddWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunAddWorkstationCommand(const HostOptions& options, const CommandArgs& args);
int RunRenameWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunRenameWorkstationCommand(const HostOptions& options, const CommandArgs& args);
int RunDeleteWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args);
int RunDeleteWorkstationCommand(const HostOptions& options, const CommandArgs& args);
int RunEditWorkstationCommand(const HostOptions& options, const CommandArgs& args);
int RunComputersAddCommand(const HostOptions& options, const CommandArgs& args);
int RunComputersListCommand(const HostOptions& options, const CommandArgs& args);
int RunProjectGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunAssignCommand(const HostOptions& options, const CommandArgs& args);
int RunUnassignCommand(const HostOptions& options, const CommandArgs& args);
int RunProjectPermsCommand(const HostOptions& options, const CommandArgs& args);
int RunExportProjectGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunImportProjectGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunEditSettingsCommand(const HostOptions& options, const CommandArgs& args);
int RunPartsCommand(const HostOptions& options, const CommandArgs& args);
int RunAddPartCommand(const HostOptions& options, const CommandArgs& args);
int RunPartGroupsCommand(const HostOptions& options, const CommandArgs& args);
int RunPartAssignCommand(const HostOptions& options, const CommandArgs& args);
int RunPartUnassignCommand(const HostOptions& options, const CommandArgs& args);

// The file of computer names the computer browser lists besides this machine.
std::string ComputersFilePath(const HostOptions& options);
