/*
 * Tests the in-memory IStream, which is built from a byte range with an optional name. It keeps
 * one position that Read, Write and Seek move, and GetMemoryStreamBytes reads its contents back.
 * The helpers Make, Contents and Position wrap those calls in EXPECTs, so a failing call is
 * reported inside the test that made it.
 */
#include "platform/storage/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"

namespace {

using Bytes = std::vector<uint8_t>;

ComPtr<IStream> Make(const Bytes& bytes, LPCOLESTR name = nullptr) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), stream.ReleaseAndGetAddressOf(), name),
            S_OK);
  return stream;
}

Bytes Contents(IStream* stream) {
  Bytes bytes;
  EXPECT_EQ(GetMemoryStreamBytes(stream, &bytes), S_OK);
  return bytes;
}

uint64_t Position(IStream* stream) {
  // The output is primed with ~0 so that a Seek which never writes it shows up as a huge position
  // instead of passing as 0. A move of 0 from the current position reports the position without
  // moving.
  ULARGE_INTEGER position{~0ull};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}

TEST(MemoryStream, ReadsWhatItWasMadeWithThenShortAtTheEnd) {
  ComPtr<IStream> stream = Make({1, 2, 3, 4, 5});
  uint8_t buffer[8] = {};
  ULONG read = 99;
  EXPECT_EQ(stream->Read(buffer, 3, &read), S_OK);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(Bytes(buffer, buffer + 3), (Bytes{1, 2, 3}));
  // Reaching the end is not an error. After 3 of 5 bytes, asking for 8 gives 2 with S_OK, and a
  // further read gives 0 with S_OK.
  EXPECT_EQ(stream->Read(buffer, 8, &read), S_OK);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(Bytes(buffer, buffer + 2), (Bytes{4, 5}));
  EXPECT_EQ(stream->Read(buffer, 8, &read), S_OK);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream->Read(buffer, 1, nullptr), S_OK);  // the count is optional
}

TEST(MemoryStream, WriteOverwritesThenGrows) {
  ComPtr<IStream> stream = Make({1, 2, 3});
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{1}, STREAM_SEEK_SET, nullptr), S_OK);
  const uint8_t data[] = {9, 8, 7, 6};
  ULONG written = 0;
  // Starting at 1, the write overwrites the 2 bytes left and extends the stream by 2, for a size
  // of 5 with the position at the end.
  EXPECT_EQ(stream->Write(data, 4, &written), S_OK);
  EXPECT_EQ(written, 4u);
  EXPECT_EQ(Contents(stream.Get()), (Bytes{1, 9, 8, 7, 6}));
  EXPECT_EQ(Position(stream.Get()), 5u);
}

TEST(MemoryStream, WritePastTheEndFillsTheGapWithZeros) {
  ComPtr<IStream> stream = Make({0xAA});
  // Seeking 3 past the end of a 1-byte stream puts the position at 4. The write then zero-fills
  // bytes 1 to 3 before placing its data.
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{3}, STREAM_SEEK_END, nullptr), S_OK);
  const uint8_t data[] = {0xBB, 0xCC};
  EXPECT_EQ(stream->Write(data, 2, nullptr), S_OK);
  EXPECT_EQ(Contents(stream.Get()), (Bytes{0xAA, 0, 0, 0, 0xBB, 0xCC}));
}

TEST(MemoryStream, SeekFromEachOrigin) {
  ComPtr<IStream> stream = Make({1, 2, 3, 4, 5, 6});
  struct Case { int64_t move; DWORD origin; uint64_t expected; } cases[] = {
      {4, STREAM_SEEK_SET, 4}, {-1, STREAM_SEEK_CUR, 3}, {-2, STREAM_SEEK_END, 4},
      {10, STREAM_SEEK_END, 16}, {0, STREAM_SEEK_SET, 0},
  };
  // The cases run in order, so the position carries over: 4, then 4-1=3, then 6-2=4, then 6+10=16.
  // Seeking past the end is allowed and does not grow the stream.
  for (const auto& c : cases) {
    ULARGE_INTEGER position{};
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{c.move}, c.origin, &position), S_OK);
    EXPECT_EQ(position.QuadPart, c.expected) << c.move << " from " << c.origin;
  }
}

TEST(MemoryStream, BadSeeksFailAndKeepThePosition) {
  ComPtr<IStream> stream = Make({1, 2, 3, 4});
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, nullptr), S_OK);
  struct Case { int64_t move; DWORD origin; } cases[] = {
      {-1, STREAM_SEEK_SET}, {-3, STREAM_SEEK_CUR}, {-5, STREAM_SEEK_END},
      {INT64_MAX, STREAM_SEEK_CUR},  // overflows
      {0, 3},                        // no such origin
  };
  // From position 2, the first three cases would land at -1. The INT64_MAX move overflows, and
  // origin 3 does not exist. Every case fails with STG_E_INVALIDFUNCTION and leaves the position
  // at 2.
  for (const auto& c : cases) {
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{c.move}, c.origin, nullptr), STG_E_INVALIDFUNCTION)
        << c.move << " from " << c.origin;
  }
  EXPECT_EQ(Position(stream.Get()), 2u);
}

TEST(MemoryStream, SetSizeTruncatesOrZeroFillsAndKeepsThePosition) {
  ComPtr<IStream> stream = Make({1, 2, 3, 4});
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{3}, STREAM_SEEK_SET, nullptr), S_OK);
  // Shrinking to 2 leaves the position at 3, past the end. Growing back to 5 zero-fills the new
  // bytes; the 3 and 4 cut off earlier do not return.
  EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{2}), S_OK);
  EXPECT_EQ(Contents(stream.Get()), (Bytes{1, 2}));
  EXPECT_EQ(Position(stream.Get()), 3u);
  uint8_t byte = 0;
  ULONG read = 9;
  EXPECT_EQ(stream->Read(&byte, 1, &read), S_OK);  // past the end: nothing to read
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{5}), S_OK);
  EXPECT_EQ(Contents(stream.Get()), (Bytes{1, 2, 0, 0, 0}));
}

TEST(MemoryStream, StatGivesSizeTypeAndNameOnlyWhenAsked) {
  ComPtr<IStream> stream = Make({1, 2, 3}, u"Users");
  STATSTG stat{};
  // With STATFLAG_NONAME, pwcsName stays null. The default flag returns the name in memory that
  // the caller frees with CoTaskMemFree. An unknown flag value or a null STATSTG is refused.
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.pwcsName, nullptr);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  EXPECT_EQ(stat.cbSize.QuadPart, 3u);

  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  ASSERT_NE(stat.pwcsName, nullptr);
  EXPECT_EQ(std::u16string(stat.pwcsName), u"Users");
  CoTaskMemFree(stat.pwcsName);

  EXPECT_EQ(stream->Stat(&stat, 7), STG_E_INVALIDFLAG);
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);
}

TEST(MemoryStream, UnusedMembersAnswerNotImplementedAndCommitSucceeds) {
  ComPtr<IStream> stream = Make({});
  // Commit and Revert succeed, and the rest answer E_NOTIMPL. clone is first set to a non-null
  // value so the test shows that a failed Clone writes null.
  EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(stream->Revert(), S_OK);
  EXPECT_EQ(stream->LockRegion({}, {}, 0), E_NOTIMPL);
  EXPECT_EQ(stream->UnlockRegion({}, {}, 0), E_NOTIMPL);
  EXPECT_EQ(stream->CopyTo(stream.Get(), {1}, nullptr, nullptr), E_NOTIMPL);
  IStream* clone = reinterpret_cast<IStream*>(&clone);
  EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
  EXPECT_EQ(clone, nullptr);
}

TEST(MemoryStream, AnswersBothStreamInterfacesWithOneIdentity) {
  ComPtr<IStream> stream = Make({});
  ComPtr<ISequentialStream> sequential;
  // Querying IUnknown through either interface must give the same pointer, which is the COM
  // identity rule.
  ASSERT_EQ(stream.As(&sequential), S_OK);
  ComPtr<IUnknown> a, b;
  ASSERT_EQ(stream.As(&a), S_OK);
  ASSERT_EQ(sequential.As(&b), S_OK);
  EXPECT_EQ(a.Get(), b.Get());
}

TEST(MemoryStream, FactoryAndReadBackRejectBadArguments) {
  IStream* out = nullptr;
  // A null source with size 0 makes an empty stream. A null source with a non-zero size is
  // refused, and the factory writes null over out's earlier value. A null output pointer gives
  // E_POINTER.
  EXPECT_EQ(CreateMemoryStream(nullptr, 0, &out), S_OK);  // an empty stream
  ComPtr<IStream> empty;
  empty.Attach(out);
  EXPECT_EQ(Contents(empty.Get()), Bytes{});
  EXPECT_EQ(CreateMemoryStream(nullptr, 4, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CreateMemoryStream(nullptr, 0, nullptr), E_POINTER);
  Bytes bytes;
  EXPECT_EQ(GetMemoryStreamBytes(nullptr, &bytes), E_POINTER);
}

}  // namespace
