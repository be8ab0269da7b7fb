// The process's one clock: the current local date and time as an automation DATE. Everything
// that stamps or compares dates reads it here, so tests can fix the time for the whole process,
// every loaded module included.
#pragma once

#include <functional>

#include "platform/com/types.h"

// The current local time (whole seconds) as days since 30 December 1899, midnight.
DATE CurrentLocalTime();

// Replaces the clock until ResetClockForTesting. The function must stay callable that long
// (mind a function that lives in a module that may be unloaded first).
void SetClockForTesting(std::function<DATE()> clock);
void ResetClockForTesting();
