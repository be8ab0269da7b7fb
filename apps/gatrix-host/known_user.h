// Whether a name given on the command line is a user of the data set, as the manager finds its
// users by name, so that a query about nobody is refused rather than answered as if about a
// user without groups.
#pragma once

#include <string>

#include "platform/com/unknown.h"

// The built-in administrator, whom no list holds, is a user too.
bool IsKnownUser(IUnknown* manager, const std::string& name);

// "gatrix-host: no such user" on stderr; answers exit code 1.
int RefuseUnknownUser();
