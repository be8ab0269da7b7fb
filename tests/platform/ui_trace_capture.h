// Keeps the lines the UI trace writes, for the tests that check what a dialog or box traced.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui_trace.h"

inline std::vector<std::string> g_traced;
inline void Capture(std::string_view line) { g_traced.emplace_back(line); }

// Sends the trace to g_traced, emptied first, for the object's life.
class TraceCapture {
 public:
  TraceCapture() : previous_(SetUiTraceWriter(Capture)) { g_traced.clear(); }
  ~TraceCapture() { SetUiTraceWriter(previous_); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

 private:
  UiTraceWriter previous_;
};
