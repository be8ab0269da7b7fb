// What the list and settings doubles keep of their streams: every byte from the stream's
// position to its end comes back unchanged, the empty form only when nothing was loaded, and a
// stream that cannot be read whole is reported and keeps nothing of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"
#include "tests/support/kept_stream_bytes.h"

namespace {

constexpr std::string_view kEmptyForm("\x01\x00\x00\x00", 4);

ComPtr<IStream> StreamOf(const std::string& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf()), S_OK);
  return stream;
}

// What a save writes.
std::string Saved(const KeptStreamBytes& kept) {
  ComPtr<IStream> out = StreamOf("");
  EXPECT_EQ(kept.Save(out.Get(), kEmptyForm), S_OK);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &bytes), S_OK);
  EXPECT_EQ(bytes.size(), kept.SaveSize(kEmptyForm));
  return std::string(bytes.begin(), bytes.end());
}

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 5) & 0xFF);
  return bytes;
}

TEST(KeptStreamBytes, WritesBackTheRestOfTheStreamOrTheEmptyForm) {
  KeptStreamBytes kept;
  EXPECT_EQ(Saved(kept), kEmptyForm) << "nothing loaded";

  // Longer than one read, and loaded from where the stream stands, not from its start.
  const std::string bytes = Pattern(150001);
  ComPtr<IStream> stream = StreamOf(bytes);
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{3}, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(kept.Load(stream.Get()), S_OK);
  EXPECT_EQ(Saved(kept), bytes.substr(3));

  // An empty rest is what was loaded: it is written back as nothing, not as the empty form.
  ASSERT_EQ(kept.Load(StreamOf("").Get()), S_OK);
  EXPECT_EQ(Saved(kept), "");
}

TEST(KeptStreamBytes, AStreamThatCannotBeReadWholeIsReportedAndKeepsNothingOfIt) {
  struct Case {
    const char* name;
    StreamOp op;
    StreamFault fault;
    HRESULT expected;
  } cases[] = {
      {"read fails",
       StreamOp::kRead,
       {StreamFault::Trigger::kCalls, 1, StreamFault::Action::kFail, E_ACCESSDENIED},
       E_ACCESSDENIED},
      {"ends early",
       StreamOp::kRead,
       {StreamFault::Trigger::kBytes, 70000, StreamFault::Action::kShort},
       STG_E_READFAULT},
      {"size unknown",
       StreamOp::kStat,
       {StreamFault::Trigger::kCalls, 0, StreamFault::Action::kFail, STG_E_INVALIDFUNCTION},
       STG_E_INVALIDFUNCTION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeptStreamBytes kept;
    ASSERT_EQ(kept.Load(StreamOf("before").Get()), S_OK);
    ComPtr<IFaultStream> faulty;
    ASSERT_EQ(CreateFaultStream(StreamOf(Pattern(100000)).Get(), faulty.GetAddressOf()), S_OK);
    ASSERT_EQ(faulty->Plan(c.op, c.fault), S_OK);
    EXPECT_EQ(kept.Load(faulty.Get()), c.expected);
    EXPECT_EQ(Saved(kept), "before");
  }
  KeptStreamBytes kept;
  EXPECT_EQ(kept.Load(nullptr), E_POINTER);
}

TEST(KeptStreamBytes, AFailedWriteIsReported) {
  KeptStreamBytes kept;
  ASSERT_EQ(kept.Load(StreamOf(Pattern(10)).Get()), S_OK);
  ComPtr<IFaultStream> faulty;
  ASSERT_EQ(CreateFaultStream(StreamOf("").Get(), faulty.GetAddressOf()), S_OK);
  ASSERT_EQ(faulty->Plan(StreamOp::kWrite,
                         {StreamFault::Trigger::kBytes, 4, StreamFault::Action::kShort}),
            S_OK);
  EXPECT_EQ(kept.Save(faulty.Get(), kEmptyForm), STG_E_WRITEFAULT);
  EXPECT_EQ(kept.Save(nullptr, kEmptyForm), E_POINTER);
}

}  // namespace
