/*
 * Tests trace output. Each OutputDebugString, WriteTrace or WriteTraceLine call reaches the sink
 * as one piece, unchanged, and the default sink is stderr. ScopedTraceSink restores the previous
 * sink on exit. SetTraceSink hands back the previous sink, which is empty while the default is in
 * place.
 */
#include "platform/system/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Trace, SinkReceivesEachPieceAsSent) {
  std::vector<std::string> seen;
  ScopedTraceSink scope([&](std::string_view text) { seen.emplace_back(text); });
  OutputDebugStringA("abc");
  OutputDebugString("two\nlines\n");
  // A null string produces no piece, while an empty string produces an empty one.
  OutputDebugStringA(nullptr);
  OutputDebugStringA("");
  // WriteTraceLine appends a newline, and WriteTrace sends its text as given.
  WriteTraceLine("line");
  WriteTrace("raw");
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "two\nlines\n", "", "line\n", "raw"}));
}

TEST(Trace, DefaultSinkIsStderrAndScopesRestore) {
  std::vector<std::string> outer_seen;
  std::vector<std::string> inner_seen;
  testing::internal::CaptureStderr();
  OutputDebugStringA("to stderr\n");
  {
    ScopedTraceSink outer([&](std::string_view text) { outer_seen.emplace_back(text); });
    {
      ScopedTraceSink inner([&](std::string_view text) { inner_seen.emplace_back(text); });
      OutputDebugStringA("inner");
    }
    // Once the inner scope ends, its sink is gone and the outer sink receives the text again.
    OutputDebugStringA("outer");
  }
  OutputDebugStringA("stderr again\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "to stderr\nstderr again\n");
  EXPECT_EQ(inner_seen, std::vector<std::string>{"inner"});
  EXPECT_EQ(outer_seen, std::vector<std::string>{"outer"});
}

TEST(Trace, SetReturnsThePreviousSink) {
  std::string first;
  std::string second;
  // An empty result means the default sink was in place.
  EXPECT_FALSE(SetTraceSink([&](std::string_view text) { first += text; }));
  TraceSink previous = SetTraceSink([&](std::string_view text) { second += text; });
  ASSERT_TRUE(previous);
  OutputDebugStringA("b");
  SetTraceSink(std::move(previous));
  OutputDebugStringA("a");
  // Installing nullptr restores the default and returns the first sink, which is still installed
  // at that point.
  EXPECT_TRUE(SetTraceSink(nullptr));  // back to the default, handing back the first sink
  EXPECT_EQ(first, "a");
  EXPECT_EQ(second, "b");
}

// A sink runs without the sink lock held: it may trace or replace itself.
TEST(Trace, SinkMayTraceAndReplaceItself) {
  std::string log;
  TraceSink previous = SetTraceSink([&](std::string_view text) {
    log += text;
    // The sink replaces itself on its first piece, so "nested" and every later piece reach the new
    // sink.
    SetTraceSink([&](std::string_view again) { log += "[" + std::string(again) + "]"; });
    OutputDebugStringA("nested");
  });
  OutputDebugStringA("first");
  OutputDebugStringA("second");
  SetTraceSink(std::move(previous));
  EXPECT_EQ(log, "first[nested][second]");
}

}  // namespace
