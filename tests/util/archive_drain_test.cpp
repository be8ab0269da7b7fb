/*
 * CArchive reads a stream or a memory block through a buffer of a given size, refilling the buffer
 * as reads need it, and Error() reports the stream failure it met. DrainArchiveBuffer throws away
 * whatever the buffer still holds without refilling it, and it returns 1 in each case shown, so
 * the next Read starts at the stream's following byte.
 */
#include "util/archive_drain.h"

#include <gtest/gtest.h>

#include "tests/util/test_streams.h"

namespace {

TEST(Archive, ReadsThroughItsBufferAcrossRefills) {
  ComPtr<IStream> stream = MemoryStreamOf({1, 2, 3, 4, 5, 6, 7});
  CArchive archive(stream.Get(), 3);
  EXPECT_EQ(archive.BufferBytesLeft(), 0u);  // nothing is read before the first Read
  uint8_t out[8] = {};
  // With a buffer of 3, this read takes 1 to 3, refills with 4 to 6 and stops after 5, which
  // leaves 6 in the buffer.
  EXPECT_EQ(archive.Read(out, 5), 5u);
  EXPECT_EQ(Bytes(out, out + 5), (Bytes{1, 2, 3, 4, 5}));
  EXPECT_EQ(archive.BufferBytesLeft(), 1u);
  // Only 6 and 7 remain, so the larger request comes back short; at the end a read gives 0, and
  // Error stays S_OK.
  EXPECT_EQ(archive.Read(out, 8), 2u);
  EXPECT_EQ(Bytes(out, out + 2), (Bytes{6, 7}));
  EXPECT_EQ(archive.Read(out, 1), 0u);
  EXPECT_EQ(archive.Error(), S_OK);
}

TEST(Archive, KeepsTheStreamFailure) {
  ComPtr<IStream> memory = MemoryStreamOf({1, 2, 3, 4});
  ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
  ASSERT_EQ(stream->Plan(StreamOp::kRead, {.after = 1, .error = STG_E_READFAULT}), S_OK);
  CArchive archive(stream.Get(), 2);
  uint8_t out[4] = {};
  // The first refill delivers 1 and 2, and the planned failure stops the next one, so the read
  // returns the 2 bytes it has and keeps the failure code.
  EXPECT_EQ(archive.Read(out, 4), 2u);
  EXPECT_EQ(archive.Error(), STG_E_READFAULT);
}

TEST(DrainArchiveBuffer, DiscardsOnlyWhatTheBufferHolds) {
  ComPtr<IStream> stream = MemoryStreamOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  CArchive archive(stream.Get(), 4);
  uint8_t out[8] = {};
  ASSERT_EQ(archive.Read(out, 1), 1u);  // brings 1..4 into the buffer
  EXPECT_EQ(DrainArchiveBuffer(archive), 1u);
  EXPECT_EQ(archive.BufferBytesLeft(), 0u);
  EXPECT_EQ(PositionOf(stream.Get()), 4u);  // no refill
  // The three buffered bytes were dropped, so reading resumes at the stream's fifth byte and gets
  // the six that are left, 5 to 10.
  EXPECT_EQ(archive.Read(out, 8), 6u);
  EXPECT_EQ(out[0], 5);
}

TEST(DrainArchiveBuffer, UsedUpBufferGivesOneWithoutReading) {
  ComPtr<IStream> memory = MemoryStreamOf({1, 2, 3});
  ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
  CArchive archive(stream.Get());
  EXPECT_EQ(DrainArchiveBuffer(archive), 1u);
  EXPECT_EQ(stream->Counts(StreamOp::kRead).calls, 0u);
}

TEST(DrainArchiveBuffer, ArchiveOverABlockDrainsToItsEnd) {
  const uint8_t block[] = {1, 2, 3, 4, 5};
  CArchive archive(block, sizeof block);
  uint8_t first = 0;
  ASSERT_EQ(archive.Read(&first, 1), 1u);
  EXPECT_EQ(DrainArchiveBuffer(archive), 1u);
  EXPECT_EQ(archive.BufferBytesLeft(), 0u);
  // Over a block the buffer is the block itself, so draining reaches its end and nothing more can
  // be read.
  EXPECT_EQ(archive.Read(&first, 1), 0u);

  CArchive empty(block, 0);
  EXPECT_EQ(DrainArchiveBuffer(empty), 1u);
}

}  // namespace
