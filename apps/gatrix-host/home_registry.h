// The home's registry as every start-up of the manager reads it: the home's drive root, the
// registry file loaded, and the extension registered when the home has no registration yet.
#pragma once

#include <string>

#include "apps/gatrix-host/command.h"

// Whether a registration made here is written into the home's registry file (a command's
// start-up) or kept in memory only (a check that must leave the home as it is).
enum class RegistrationKept { kSaved, kInMemory };

// False with a message when the file cannot be read or the registration fails.
bool LoadHomeRegistry(const HostOptions& options, RegistrationKept kept, std::string* error);
