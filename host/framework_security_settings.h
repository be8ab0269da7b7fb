// ZARSecuritySettings: the host's authentication mode, one value for the process, set by the
// extension through the class it creates in process; tests read it back.
#pragma once

#include "platform/com/unknown.h"

LONG HostAuthenticationMode();
void SetHostAuthenticationMode(LONG mode);

HRESULT CreateSecuritySettings(IUnknown* outer, REFIID riid, void** object);
