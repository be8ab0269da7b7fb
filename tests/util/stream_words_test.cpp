/*
 * Round-trips WriteStreamWord and ReadStreamWord through a memory stream, then checks how they
 * fail. Each word is stored little-endian at its own width: two bytes for uint16_t and
 * VARIANT_BOOL, four for uint32_t and int32_t. So twelve bytes are written and read back in the
 * same order. A read that finds too few bytes, or a stream read error, returns a failure and
 * leaves the caller's variable as it was. A write the stream takes only in part becomes
 * STG_E_WRITEFAULT, and a stream's own error is returned unchanged.
 */
#include "util/stream_words.h"

#include <gtest/gtest.h>

#include "tests/util/test_streams.h"

namespace {

TEST(StreamWords, WriteLittleEndianWordsOfEachWidth) {
  ComPtr<IStream> stream = MemoryStreamOf({});
  EXPECT_EQ(WriteStreamWord(stream.Get(), uint16_t{0xBEEF}), S_OK);
  EXPECT_EQ(WriteStreamWord(stream.Get(), VARIANT_BOOL{VARIANT_TRUE}), S_OK);
  EXPECT_EQ(WriteStreamWord(stream.Get(), uint32_t{0x01020304}), S_OK);
  EXPECT_EQ(WriteStreamWord(stream.Get(), int32_t{-1}), S_OK);
  // Low byte first: 0xBEEF becomes EF BE, VARIANT_TRUE two 0xFF bytes, and -1 four 0xFF bytes.
  EXPECT_EQ(BytesOf(stream.Get()),
            (Bytes{0xEF, 0xBE, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}));

  // The writes left the position at byte 12, so reading starts over from byte 0.
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  uint16_t u16 = 0;
  VARIANT_BOOL flag = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  EXPECT_EQ(ReadStreamWord(stream.Get(), &u16), S_OK);
  EXPECT_EQ(ReadStreamWord(stream.Get(), &flag), S_OK);
  EXPECT_EQ(ReadStreamWord(stream.Get(), &u32), S_OK);
  EXPECT_EQ(ReadStreamWord(stream.Get(), &i32), S_OK);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(flag, VARIANT_TRUE);
  EXPECT_EQ(u32, 0x01020304u);
  EXPECT_EQ(i32, -1);
}

TEST(StreamWords, ReadingPastTheEndFailsAndKeepsTheVariable) {
  // One byte left: too few for either width; the variable is neither zeroed nor half written.
  ComPtr<IStream> stream = MemoryStreamOf({0x11, 0x22, 0x33});
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, nullptr), S_OK);
  uint16_t u16 = 0xABCD;
  EXPECT_EQ(ReadStreamWord(stream.Get(), &u16), STG_E_READFAULT);
  EXPECT_EQ(u16, 0xABCD);
  uint32_t u32 = 0xABCDEF01;
  EXPECT_EQ(ReadStreamWord(stream.Get(), &u32), STG_E_READFAULT);
  EXPECT_EQ(u32, 0xABCDEF01u);
}

TEST(StreamWords, ShortOrFailingWritesFail) {
  ComPtr<IStream> memory = MemoryStreamOf({});
  ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
  // The fault stream accepts 3 bytes in all: the first word's 2 bytes fit, but the second word
  // gets only 1 of its 2, so that write fails.
  ASSERT_EQ(stream->Plan(StreamOp::kWrite, {.trigger = StreamFault::Trigger::kBytes,
                                            .after = 3,
                                            .action = StreamFault::Action::kShort}),
            S_OK);
  EXPECT_EQ(WriteStreamWord(stream.Get(), uint16_t{1}), S_OK);
  EXPECT_EQ(WriteStreamWord(stream.Get(), uint16_t{2}), STG_E_WRITEFAULT);
  ASSERT_EQ(stream->Plan(StreamOp::kWrite, {.error = STG_E_MEDIUMFULL}), S_OK);
  EXPECT_EQ(WriteStreamWord(stream.Get(), uint32_t{3}), STG_E_MEDIUMFULL);
}

TEST(StreamWords, FailingReadIsPassedOn) {
  ComPtr<IStream> memory = MemoryStreamOf({1, 2, 3, 4});
  ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
  ASSERT_EQ(stream->Plan(StreamOp::kRead, {.error = STG_E_ACCESSDENIED}), S_OK);
  int16_t value = 5;
  EXPECT_EQ(ReadStreamWord(stream.Get(), &value), STG_E_ACCESSDENIED);
  EXPECT_EQ(value, 5);
}

}  // namespace
