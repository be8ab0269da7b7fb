#include "util/debug_trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/system/trace.h"

void Trace(const char* format, ...) {
  char buffer[kTraceTextLimit + 6] = {};
  va_list arguments;
  va_start(arguments, format);
  // The format is the caller's literal, checked at each call by the format attribute.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(buffer, kTraceTextLimit + 1, format, arguments);
#pragma GCC diagnostic pop
  va_end(arguments);
  // As a debugger would, the line ends at the first NUL the arguments put into it.
  WriteTraceLine(std::string_view(buffer, std::strlen(buffer)));
}
