// What every internal password change shares beside the manager's own core (SetUserPassword,
// a member of ZARGatrix): the policy a new password passes before a change is attempted.
#pragma once

#include "hostapi/handles.h"
#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

// Maximum length, then the character set, then (only while the own user list is the security
// provider) the minimum length the settings give; `manager` answers IZARGatrix_Priv. A minimum
// that cannot be read is 0, a provider that cannot be read the own user list. False for a null
// `manager` or at the first rule that fails, which with `show` tells the user.
bool CheckNewPasswordPolicy(BSTR candidate, IUnknown* manager, bool show, HWND owner);
