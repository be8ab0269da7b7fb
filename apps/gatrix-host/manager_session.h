// The start-up that every command running the access-control manager shares: the home's
// registry (registering the extension on first use), the login object and the host framework
// over the home's store, the manager loaded through the registry and started in the mode the
// options ask for, and the shut-down and unloading afterwards. `status` and the check-out
// commands use it.
#pragma once

#include <functional>

#include "apps/gatrix-host/command.h"
#include "platform/com/unknown.h"

// The navigator tab the host gives the manager's nodes.
inline constexpr LONG kNavigatorTab = 1;

// What the started manager is handed to: `manager` is its IUnknown, `active` whether it started
// logged in. Answers the command's exit code.
using ManagerJob = std::function<int(IUnknown* manager, bool active)>;

// Runs `job` on a started manager; the exit code is 1 (with a message) when anything before the
// job fails, else the job's.
int RunWithManager(const HostOptions& options, const ManagerJob& job);
