// The utility library's trace line: printf-style text, at most 8190 bytes of it, and a line
// feed, sent to the process's trace sink in one piece.
#pragma once

inline constexpr int kTraceTextLimit = 8190;

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
