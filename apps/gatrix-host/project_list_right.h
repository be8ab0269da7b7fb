// The right that changes to the host's projects need: the login user's EditProjectList, as the
// started manager answers his rights on the manager itself (every right while it is inactive).
#pragma once

#include "platform/com/unknown.h"

// True when the user the manager was started for holds the right; otherwise false, with the
// refusal on stderr under `command`'s name.
bool MayEditProjectList(IUnknown* manager, const char* command);
