/*
 * Tests a fault stream wrapped around a memory stream that holds the bytes 0 to 9. With no plan,
 * every call passes straight through. Plan sets, for one operation, a trigger (calls by default,
 * or bytes moved), a count after which it fires, an action (fail with an error, E_FAIL when none
 * is given, or a short transfer) and whether it fires only once. Counts reports calls, bytes and
 * faults for each operation, and Clear removes a plan. Each test gets a fresh fixture, so the
 * position starts at 0.
 */
#include "platform/storage/fault_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/storage/memory_stream.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Trigger = StreamFault::Trigger;
using Action = StreamFault::Action;

class FaultStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    const Bytes data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(CreateMemoryStream(data.data(), data.size(), memory_.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(CreateFaultStream(memory_.Get(), stream_.ReleaseAndGetAddressOf()), S_OK);
  }

  // Reads `size` bytes and gives the HRESULT and the bytes that came.
  std::pair<HRESULT, Bytes> Read(ULONG size) {
    // The buffer is prefilled with 0xEE and then cut to the count Read reported, so only the bytes
    // reported as moved appear in the result.
    Bytes buffer(size, 0xEE);
    ULONG read = 0;
    HRESULT hr = stream_->Read(buffer.data(), size, &read);
    buffer.resize(read);
    return {hr, buffer};
  }
  std::pair<HRESULT, ULONG> Write(ULONG size) {
    const Bytes data(size, 0x55);
    ULONG written = 0;
    HRESULT hr = stream_->Write(data.data(), size, &written);
    return {hr, written};
  }

  ComPtr<IStream> memory_;
  ComPtr<IFaultStream> stream_;
};

TEST_F(FaultStreamTest, PassesEverythingThroughWithoutAPlan) {
  EXPECT_EQ(Read(4), std::make_pair(S_OK, Bytes{0, 1, 2, 3}));
  STATSTG stat{};
  EXPECT_EQ(stream_->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, 10u);
  EXPECT_EQ(stream_->Counts(StreamOp::kRead).bytes, 4u);
  EXPECT_EQ(stream_->Counts(StreamOp::kRead).faults, 0u);
  Bytes bytes;
  // GetMemoryStreamBytes rejects the wrapper even though it wraps a memory stream, so later tests
  // read contents back through memory_.
  EXPECT_EQ(GetMemoryStreamBytes(stream_.Get(), &bytes), E_INVALIDARG);  // not a memory stream
}

TEST_F(FaultStreamTest, FailAfterCallsFromThenOn) {
  // With after = 2, the first two calls pass and every later call fails until Clear. The failed
  // reads move nothing, so the position stays at 2 and the next read gives byte 2.
  ASSERT_EQ(stream_->Plan(StreamOp::kRead, {.after = 2, .error = STG_E_READFAULT}), S_OK);
  EXPECT_EQ(Read(1).first, S_OK);
  EXPECT_EQ(Read(1).first, S_OK);
  EXPECT_EQ(Read(1), std::make_pair(STG_E_READFAULT, Bytes{}));
  EXPECT_EQ(Read(1), std::make_pair(STG_E_READFAULT, Bytes{}));
  stream_->Clear(StreamOp::kRead);
  EXPECT_EQ(Read(1), std::make_pair(S_OK, Bytes{2}));  // a failed call moved nothing
}

TEST_F(FaultStreamTest, FailOnceThenPassAgain) {
  // With once set, only the second call fails, with the default E_FAIL. Calls counts all three
  // reads, including the failed one, while faults counts just one.
  ASSERT_EQ(stream_->Plan(StreamOp::kRead, {.after = 1, .once = true}), S_OK);
  EXPECT_EQ(Read(2), std::make_pair(S_OK, Bytes{0, 1}));
  EXPECT_EQ(Read(2).first, E_FAIL);
  EXPECT_EQ(Read(2), std::make_pair(S_OK, Bytes{2, 3}));
  EXPECT_EQ(stream_->Counts(StreamOp::kRead).calls, 3u);
  EXPECT_EQ(stream_->Counts(StreamOp::kRead).faults, 1u);
}

TEST_F(FaultStreamTest, ShortReadAfterBytesStopsAtTheLimit) {
  // The plan fires on bytes moved, with a limit of 5. The first read of 3 passes, the second is
  // cut to 2 so the total reaches exactly 5, and after that reads give 0 bytes with S_OK rather
  // than an error.
  ASSERT_EQ(stream_->Plan(StreamOp::kRead,
                          {.trigger = Trigger::kBytes, .after = 5, .action = Action::kShort}),
            S_OK);
  EXPECT_EQ(Read(3), std::make_pair(S_OK, Bytes{0, 1, 2}));
  EXPECT_EQ(Read(3), std::make_pair(S_OK, Bytes{3, 4}));
  EXPECT_EQ(Read(3), std::make_pair(S_OK, Bytes{}));  // from then on: nothing more
}

TEST_F(FaultStreamTest, ShortReadOnceOnACall) {
  // With no trigger fields, the plan fires on the first call, which short_size cuts from 4 bytes
  // to 1. Because of once, the next read is whole and starts at position 1.
  ASSERT_EQ(
      stream_->Plan(StreamOp::kRead, {.action = Action::kShort, .short_size = 1, .once = true}),
      S_OK);
  EXPECT_EQ(Read(4), std::make_pair(S_OK, Bytes{0}));
  EXPECT_EQ(Read(4), std::make_pair(S_OK, Bytes{1, 2, 3, 4}));
}

TEST_F(FaultStreamTest, ShortAndFailingWrites) {
  // The first plan lets 2 bytes and then 1 byte through, reaching its limit of 3. Re-planning
  // counts from zero, since the following Write(1) still passes before the error. The 4 bytes
  // written overwrite the start of the data and leave bytes 4 to 9 unchanged.
  ASSERT_EQ(stream_->Plan(StreamOp::kWrite,
                          {.trigger = Trigger::kBytes, .after = 3, .action = Action::kShort}),
            S_OK);
  EXPECT_EQ(Write(2), std::make_pair(S_OK, ULONG{2}));
  EXPECT_EQ(Write(2), std::make_pair(S_OK, ULONG{1}));
  ASSERT_EQ(stream_->Plan(StreamOp::kWrite,
                          {.trigger = Trigger::kBytes, .after = 1, .error = STG_E_MEDIUMFULL}),
            S_OK);
  EXPECT_EQ(Write(1), std::make_pair(S_OK, ULONG{1}));
  EXPECT_EQ(Write(1), std::make_pair(STG_E_MEDIUMFULL, ULONG{0}));
  Bytes bytes;
  ASSERT_EQ(GetMemoryStreamBytes(memory_.Get(), &bytes), S_OK);
  EXPECT_EQ(bytes, (Bytes{0x55, 0x55, 0x55, 0x55, 4, 5, 6, 7, 8, 9}));
}

TEST_F(FaultStreamTest, SeekAndStatFailOnCalls) {
  // Seek fails from its second call onward. Stat has no after value, so it fails on its first call
  // and, because of once, only then. The failed seek left the position at 4.
  ASSERT_EQ(stream_->Plan(StreamOp::kSeek, {.after = 1, .error = STG_E_SEEKERROR}), S_OK);
  ASSERT_EQ(stream_->Plan(StreamOp::kStat, {.error = STG_E_ACCESSDENIED, .once = true}), S_OK);
  EXPECT_EQ(stream_->Seek(LARGE_INTEGER{4}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(stream_->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), STG_E_SEEKERROR);
  EXPECT_EQ(Read(1), std::make_pair(S_OK, Bytes{4}));  // the failed seek did not move
  STATSTG stat{};
  EXPECT_EQ(stream_->Stat(&stat, STATFLAG_NONAME), STG_E_ACCESSDENIED);
  EXPECT_EQ(stream_->Stat(&stat, STATFLAG_NONAME), S_OK);
}

TEST_F(FaultStreamTest, RefusesPlansThatCannotApply) {
  // Plans that need bytes moved are refused for seek and stat. CreateFaultStream with no inner
  // stream fails and leaves the output null.
  EXPECT_EQ(stream_->Plan(StreamOp::kSeek, {.action = Action::kShort}), E_INVALIDARG);
  EXPECT_EQ(stream_->Plan(StreamOp::kStat, {.trigger = Trigger::kBytes}), E_INVALIDARG);
  IFaultStream* out = nullptr;
  EXPECT_EQ(CreateFaultStream(nullptr, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
