// The change of a Windows account's password through the host's account service, after the
// policy every new password passes. The domain's minimum password age is kept: a password
// changed more recently is refused before the service is asked to change it.
#pragma once

#include "hostapi/handles.h"
#include "hostapi/nt_authentication.h"
#include "idl/zar_gatrix.h"

// True when the password of `domain`\`user` was changed from `old_password` to `new_password`.
// `*too_soon` tells whether the minimum age refused it. With `show` each refusal is told in a
// box owned by `owner`. A missing manager or service, or a service without the change, fails.
bool ChangeWindowsPassword(BSTR domain, BSTR user, BSTR old_password, BSTR new_password,
                           bool show, HWND owner, IZARGatrix* manager,
                           INTAuthentication* accounts, bool* too_soon);
