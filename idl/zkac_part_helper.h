// IZKACPartHelper: the dual interface of the library-part helper. It has no members of its own;
// the helper does its work through the host's part interfaces (hostapi/library_parts.h).
#pragma once

#include "platform/automation/idispatch.h"

struct IZKACPartHelper : IDispatch {
  GATRIX_IID(0x97B48D28, 0x00BC, 0x4AFB, 0xAB, 0x30, 0x28, 0xC7, 0x16, 0xB2, 0xEA, 0xDF);
};
