// HostFramework: the module-wide object through which an extension without a framework sink
// reaches the host's services. Created in process; it serves the process's current framework.
#pragma once

#include "platform/com/unknown.h"

HRESULT CreateHostFramework(IUnknown* outer, REFIID riid, void** object);
