// The objects of this module still alive, for tests that show every object they made is gone.
#pragma once

#include "platform/com/module_counts.h"

inline long LiveObjects() { return ThisModule().objects.load(); }
