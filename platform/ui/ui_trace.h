// The one line that a presenter without a person behind it writes about what it answered. It goes
// to standard error until the process installs another writer (the debugger-output trace sink).
#pragma once

#include <string_view>

using UiTraceWriter = void (*)(std::string_view line);

void UiTrace(std::string_view line);
// Installs `writer` (null restores standard error) and returns the previous one.
UiTraceWriter SetUiTraceWriter(UiTraceWriter writer);
