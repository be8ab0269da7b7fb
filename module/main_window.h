// The owner of the extension's message boxes: the host's main window, found through the
// module's host framework object.
#pragma once

#include "hostapi/handles.h"

// Null when there is no host framework, no main window or no handle.
HWND HostMainWindow();
