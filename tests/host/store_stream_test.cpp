// The document stream as an IStream: positions, sizes and access as callers of structured
// storage expect them, on bytes that live in memory until the document commits.
#include "host/store_stream.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "host/store_document.h"
#include "platform/com/task_memory.h"
#include "tests/host/store_fixture.h"

namespace {

ComPtr<IStream> MakeStream(const std::shared_ptr<DocumentStreamData>& data, DWORD mode) {
  ComPtr<IStream> stream;
  EXPECT_EQ(DocumentStream::Create(data, mode, stream.GetAddressOf()), S_OK);
  return stream;
}

LARGE_INTEGER Offset(int64_t value) {
  LARGE_INTEGER offset;
  offset.QuadPart = value;
  return offset;
}

TEST(DocumentStreamTest, SeekReadAndWriteStayInsideTheBytes) {
  auto data = std::make_shared<DocumentStreamData>();
  data->name = "Users";
  ComPtr<IStream> stream = MakeStream(data, 0x12);
  ASSERT_EQ(stream->Write("abcdef", 6, nullptr), S_OK);

  ULARGE_INTEGER position{};
  EXPECT_EQ(stream->Seek(Offset(-7), STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(Offset(INT64_MAX), STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->Seek(Offset(0), 3, &position), STG_E_INVALIDFUNCTION);
  ASSERT_EQ(stream->Seek(Offset(-2), STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position.QuadPart, 4u);
  char bytes[8] = {};
  ULONG read = 0;
  ASSERT_EQ(stream->Read(bytes, sizeof bytes, &read), S_OK);
  EXPECT_EQ(std::string(bytes, read), "ef");
  ASSERT_EQ(stream->Read(bytes, sizeof bytes, &read), S_OK);
  EXPECT_EQ(read, 0u);

  // Writing past the end fills the gap with zeros.
  ASSERT_EQ(stream->Seek(Offset(8), STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(stream->Write("z", 1, nullptr), S_OK);
  EXPECT_EQ(data->bytes, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 'z'}));

  ULARGE_INTEGER too_big;
  too_big.QuadPart = kMaxDocumentStreamSize + 1;
  EXPECT_EQ(stream->SetSize(too_big), STG_E_MEDIUMFULL);
  ASSERT_EQ(
      stream->Seek(Offset(static_cast<int64_t>(kMaxDocumentStreamSize)), STREAM_SEEK_SET, nullptr),
      S_OK);
  EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_MEDIUMFULL);
  EXPECT_EQ(data->bytes.size(), 9u);
}

TEST(DocumentStreamTest, ReadOnlyStatCloneAndCopy) {
  auto data = std::make_shared<DocumentStreamData>();
  data->name = "Groups";
  data->bytes = {'1', '2', '3', '4'};
  ComPtr<IStream> reader = MakeStream(data, 0x10);
  EXPECT_EQ(reader->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
  ULARGE_INTEGER size{};
  EXPECT_EQ(reader->SetSize(size), STG_E_ACCESSDENIED);

  STATSTG stat{};
  ASSERT_EQ(reader->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(std::u16string(stat.pwcsName), u"Groups");
  EXPECT_EQ(stat.cbSize.QuadPart, 4u);
  EXPECT_EQ(stat.type, STGTY_STREAM);
  CoTaskMemFree(stat.pwcsName);

  ASSERT_EQ(reader->Seek(Offset(1), STREAM_SEEK_SET, nullptr), S_OK);
  ComPtr<IStream> clone;
  ASSERT_EQ(reader->Clone(clone.GetAddressOf()), S_OK);
  EXPECT_EQ(data->open_objects, 2);

  auto target_data = std::make_shared<DocumentStreamData>();
  ComPtr<IStream> target = MakeStream(target_data, 0x12);
  ULARGE_INTEGER want, read{}, written{};
  want.QuadPart = 100;
  ASSERT_EQ(clone->CopyTo(target.Get(), want, &read, &written), S_OK);
  EXPECT_EQ(read.QuadPart, 3u);
  EXPECT_EQ(written.QuadPart, 3u);
  EXPECT_EQ(target_data->bytes, (std::vector<uint8_t>{'2', '3', '4'}));

  clone.Reset();
  reader.Reset();
  EXPECT_EQ(data->open_objects, 0);
}

}  // namespace

namespace host_test {
namespace {

// The stream limit is the store's real one: a stream of that size, with the longest name a
// stream may have, still makes a row that SQLite keeps. A larger stream would pass the check
// and then fail in the commit as a full medium.
TEST(StoreStreamLimitTest, TheLargestStreamWithTheLongestNameFitsOneStoreRow) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(local->store().database().Open(), S_OK);
  const int64_t row_limit =
      sqlite3_limit(local->store().database().handle(), SQLITE_LIMIT_LENGTH, -1);
  constexpr uint64_t kRecordHeaderAndNumbers = 64;  // header, item id and position
  EXPECT_LE(kMaxDocumentStreamSize + kMaxStoreNameBytes + kRecordHeaderAndNumbers,
            static_cast<uint64_t>(row_limit));

  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName);
  ASSERT_EQ(local->CreateDocument(folder.Get(), name.Get(), kCreateMode, document.GetAddressOf()),
            S_OK);
  for (size_t length : {kMaxStoreNameBytes, kMaxStoreNameBytes + 1}) {
    ComPtr<IStream> stream;
    Bstr stream_name(std::u16string(length, u's'));
    EXPECT_EQ(document->CreateStream(stream_name.Get(), kStreamCreate, stream.GetAddressOf()),
              length <= kMaxStoreNameBytes ? S_OK : STG_E_INVALIDNAME)
        << length;
  }
  document.Reset();
  local->Shutdown();
}

}  // namespace
}  // namespace host_test
