/*
 * Sends each line to the writer installed through SetUiTraceWriter, or to standard error while
 * none is; the writer is held atomically, so it may be installed while lines are traced.
 */
#include "platform/ui/ui_trace.h"

#include <atomic>
#include <cstdio>

namespace {

void WriteToStandardError(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::atomic<UiTraceWriter> g_writer{nullptr};

}  // namespace

void UiTrace(std::string_view line) {
  UiTraceWriter writer = g_writer.load();
  (writer ? writer : WriteToStandardError)(line);
}

UiTraceWriter SetUiTraceWriter(UiTraceWriter writer) { return g_writer.exchange(writer); }
