#include "platform/system/trace.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

std::mutex g_sink_mutex;
// Held by shared pointer and called outside the lock: a sink may itself trace, or another thread
// may replace it while a line is being written.
std::shared_ptr<const TraceSink> g_sink;

void WriteToStderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere to report a failing stderr
    text.remove_prefix(static_cast<size_t>(written));
  }
}

std::shared_ptr<const TraceSink> CurrentSink() {
  std::lock_guard lock(g_sink_mutex);
  return g_sink;
}

}  // namespace

TraceSink SetTraceSink(TraceSink sink) {
  std::shared_ptr<const TraceSink> installed;
  if (sink) installed = std::make_shared<const TraceSink>(std::move(sink));
  std::shared_ptr<const TraceSink> previous;
  {
    std::lock_guard lock(g_sink_mutex);
    previous = std::exchange(g_sink, std::move(installed));
  }
  return previous ? *previous : TraceSink();
}

void WriteTrace(std::string_view text) {
  if (const auto sink = CurrentSink()) {
    (*sink)(text);
  } else {
    WriteToStderr(text);
  }
}

void WriteTraceLine(std::string_view text) {
  std::string line;
  line.reserve(text.size() + 1);
  line.append(text);
  line += '\n';
  WriteTrace(line);
}

void OutputDebugStringA(const char* text) {
  if (text != nullptr) WriteTrace(text);
}

void OutputDebugString(const char* text) { OutputDebugStringA(text); }
