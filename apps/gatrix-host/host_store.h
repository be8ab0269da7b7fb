// The home's store as the host's commands open it: the machine name check-outs are recorded
// under, and the login object over the store for --user without the extension (audit, export,
// import).
#pragma once

#include <string>

#include "apps/gatrix-host/command.h"
#include "host/gdx_local.h"
#include "platform/com/com_ptr.h"

// This machine's host name; "localhost" when it cannot be read.
std::string HostMachineName();

// How a command uses the store: a command that only reads opens it read-only, so that a user
// who may only read the home can run it.
enum class StoreUse { kRead, kWrite };

// The login object of the home's store for --user on this machine, the store opened; false with
// a message (the store's own reason when its file is no usable store). Read-only, a change that
// a killed command left unfinished is rolled back first where the home may be written.
bool OpenHostStore(const HostOptions& options, StoreUse use, ComPtr<GdxLocal>* local,
                   std::string* error);
