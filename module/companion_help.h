// The companion help of the host framework object's help service, as the inspected settings
// objects show it for the property the user moved to.
#pragma once

#include "hostapi/host_framework.h"

// Shows `topic` of `help_file`; topic 0 shows nothing. E_FAIL without a framework object or
// without its help service, whatever the topic.
HRESULT ShowCompanionHelp(IHostFramework* framework, BSTR help_file, LONG topic);
