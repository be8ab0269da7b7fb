// The start-up that every command running the access-control manager shares: the home's
// registry (registering the extension on first use), the login object and the host framework
// over the home's store, the manager loaded through the registry and started in the mode the
// options ask for, and the shut-down and unloading afterwards. `status` and the check-out
// commands use it. Every command that starts the manager, or changes the host's own data, first
// logs its user in here.
#pragma once

#include <functional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "platform/com/unknown.h"

// The navigator tab the host gives the manager's nodes.
inline constexpr LONG kNavigatorTab = 1;

// What the started manager is handed to: `manager` is its IUnknown, `active` whether it started
// logged in. Answers the command's exit code.
using ManagerJob = std::function<int(IUnknown* manager, bool active)>;

// Runs `job` on a started manager; the exit code is 1 (with a message) when anything before the
// job fails, 3 when the login failed, else the job's.
int RunWithManager(const HostOptions& options, const ManagerJob& job);

// What a command does once the manager `job` ran on has shut down, while the login still holds:
// handed the options of the name the user logged in as and the job's exit code, it answers the
// command's. It may start the manager again (RunManagerLoggedIn) without a second login.
using AfterManagerJob = std::function<int(const HostOptions& logged_in, int exit_code)>;

// RunWithManager, then `then`, before the home's registry is kept.
int RunWithManager(const HostOptions& options, const ManagerJob& job, const AfterManagerJob& then);

// RunWithManager's start for a user RunLoggedIn logged in already: for a command that starts
// the manager a second time without a second login.
int RunManagerLoggedIn(const HostOptions& logged_in, const ManagerJob& job);

// What a command runs once its user logged in, with the options of the name the user is mapped
// to.
using LoggedInJob = std::function<int(const HostOptions& logged_in)>;

// RunWithManager's start without the manager, for commands that work on the host's own data:
// the home's registry loaded (the extension registered on first use), --user logged in at login
// states 2 and 3, `job`, and the registry kept afterwards.
int RunLoggedIn(const HostOptions& options, const LoggedInJob& job);

// Whether the options log a user in: login states 2 and 3.
bool LogsIn(const HostOptions& options);

// The refusal of a command that changes stored data at login states 0 and 1, where nobody is
// logged in; answers the exit code.
int RefuseWithoutLogin(const char* command);

// The login object of the running host; null when no framework runs.
GdxLocal* RunningLogin();

// The user that the started manager's host logged in, the name a login is mapped to.
std::string LoggedInUser(const HostOptions& options);

// The home's store opened (OpenHostStore) for the user the started manager's host logged in;
// false after a message.
bool OpenStoreAsLoggedIn(const HostOptions& options, StoreUse use, ComPtr<GdxLocal>* local);
