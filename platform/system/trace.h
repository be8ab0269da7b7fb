// The debugger-output stand-in: every trace line of the process goes to one sink, stderr by
// default. A host or a test installs its own sink and puts the previous one back afterwards.
#pragma once

#include <functional>
#include <string_view>

// Receives each piece of trace text exactly as it was sent (no line feed added).
using TraceSink = std::function<void(std::string_view text)>;

// Installs `sink` and returns the one it replaces. An empty sink stands for the default (stderr),
// so handing back what this returned always restores the earlier state.
TraceSink SetTraceSink(TraceSink sink);

// Sends the text to the sink unchanged; a null pointer sends nothing.
void OutputDebugStringA(const char* text);
void OutputDebugString(const char* text);

// The same without a C string: `WriteTrace` sends the text as it is, `WriteTraceLine` the text
// and a line feed in one piece, so a line is never split between two sinks.
void WriteTrace(std::string_view text);
void WriteTraceLine(std::string_view text);

// Installs a sink for the lifetime of the scope, then restores the one it replaced.
class ScopedTraceSink {
 public:
  explicit ScopedTraceSink(TraceSink sink) : previous_(SetTraceSink(std::move(sink))) {}
  ~ScopedTraceSink() { SetTraceSink(std::move(previous_)); }
  ScopedTraceSink(const ScopedTraceSink&) = delete;
  ScopedTraceSink& operator=(const ScopedTraceSink&) = delete;

 private:
  TraceSink previous_;
};
