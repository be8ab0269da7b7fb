// Whether a given instance of the product is the one running on this machine, as the host's
// running-instance object tells.
#pragma once

#include "platform/automation/bstr.h"

// 0 when the product is "Lumora" (ASCII case ignored) and the host's running instance has this
// name (ASCII case ignored) and id; 1 otherwise, or when the object fails to answer; the
// object's creation failure when it cannot be created. Other products create nothing.
HRESULT IsProductInstanceRunning(BSTR product, BSTR name, LONG id);
