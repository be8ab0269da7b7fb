// The rights of the manager itself that the host's own commands need of the login user, as the
// started manager answers them (every right while it is inactive): EditProjectList for changes
// to the host's projects, EditGatrix for ending a login lock.
#pragma once

#include "platform/com/unknown.h"

// True when the user the manager was started for holds the right; otherwise false, with the
// refusal on stderr under `command`'s name.
bool MayEditProjectList(IUnknown* manager, const char* command);
bool MayEditAccessControl(IUnknown* manager, const char* command);
