// Makes the host's creatable classes (AuditRecord) known to the COM runtime of this process, so
// that extensions create them by CLSID as they would any registered class.
#pragma once

#include "platform/com/hresult.h"

HRESULT RegisterHostClasses();
void RevokeHostClasses();
