// A document reaches the store only whole: at Commit, in one transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "host/store_document.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

// Each test starts from the holder's process having committed the "old" data set, so every later
// check compares against a document known to be in the store.
class StoreTransactionTest : public testing::Test {
 protected:
  void SetUp() override {
    local_ = MakeLocal(home_.path(), "alice", "m1");
    // ASSERT stops the test if the baseline can't be written, because every `Stored() ==
    // DataSet("old")` check below depends on it.
    ASSERT_EQ(WriteDocument(local_.Get(), DataSet("old")), S_OK);
  }
  // TearDown runs before the members are destroyed, so the holder's process is shut down while its
  // home folder still exists.
  void TearDown() override { local_->Shutdown(); }

  // What the holder's next process reads: the working document its commits go into.
  Streams Stored() {
    // A fresh process for the same holder and machine reads only from the store, so it sees what
    // was committed and nothing that local_ holds.
    ComPtr<GdxLocal> reader = MakeLocal(home_.path(), "alice", "m1");
    Streams streams;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_EQ(ReadDocument(reader.Get(), &streams), S_OK);
    return streams;
  }

  HomeFolder home_;
  ComPtr<GdxLocal> local_;
};

TEST_F(StoreTransactionTest, ReleasedWithoutCommitLeavesTheOldDocument) {
  // The new streams are written and released without a commit, so none of them may reach the
  // store.
  ASSERT_EQ(WriteDocument(local_.Get(), DataSet("new"), /*commit=*/false), S_OK);
  EXPECT_EQ(Stored(), DataSet("old"));
}

TEST_F(StoreTransactionTest, CommitWritesEveryStreamAndDropsStreamsNotRewritten) {
  Streams three = DataSet("new");
  // Dropping the last stream checks that a commit replaces the stored set: the stream not
  // rewritten must be gone, not kept from "old".
  three.pop_back();
  ASSERT_EQ(WriteDocument(local_.Get(), three), S_OK);
  EXPECT_EQ(Stored(), three);
}

// The store refuses the third stream half-way through the commit: nothing of it may remain.
TEST_F(StoreTransactionTest, AFailingCommitLeavesAllFourOldStreams) {
  // The trigger is added through a separate SQLite connection straight on the store file and
  // aborts only the insert of the stream named ACProperties into working_streams.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(home_.store().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON working_streams"
                         " WHEN NEW.name = 'ACProperties' BEGIN SELECT RAISE(ABORT, 'no'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The connection is closed before the write; the trigger stays in the store file.
  sqlite3_close(db);

  // FAILED accepts any failure code, since the test pins only that the commit fails and leaves the
  // stored document untouched.
  EXPECT_TRUE(FAILED(WriteDocument(local_.Get(), DataSet("new"))));
  EXPECT_EQ(Stored(), DataSet("old"));
}

TEST_F(StoreTransactionTest, RevertGoesBackToTheLastCommit) {
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName), groups(u"Groups");
  ASSERT_EQ(
      local_->OpenDocument(folder.Get(), name.Get(), kOpenMode, kRead, document.GetAddressOf()),
      S_FALSE);  // this process wrote it last
  ComPtr<IStream> stream;
  // Groups already exists in the committed document; creating it anew and writing "x" changes it
  // only inside the open document.
  ASSERT_EQ(document->CreateStream(groups.Get(), kStreamCreate, stream.GetAddressOf()), S_OK);
  ASSERT_EQ(stream->Write("x", 1, nullptr), S_OK);
  // Revert drops the uncommitted write and invalidates streams already open, so the next write on
  // them returns STG_E_REVERTED.
  ASSERT_EQ(document->Revert(), S_OK);
  EXPECT_EQ(stream->Write("y", 1, nullptr), STG_E_REVERTED);
  // The reverted stream is released before reopening, because a stream may be open only once per
  // document.
  stream.Reset();
  ASSERT_EQ(document->OpenStream(groups.Get(), kStreamOpen, stream.GetAddressOf()), S_OK);
  char bytes[16] = {};
  ULONG read = 0;
  ASSERT_EQ(stream->Read(bytes, sizeof bytes, &read), S_OK);
  // "old:0" is Groups as SetUp committed it, so the "x" written before Revert is gone.
  EXPECT_EQ(std::string(bytes, read), "old:0");
}

TEST_F(StoreTransactionTest, StreamsAreOpenedOnceAndOnlyInTheModesTheStoreKeeps) {
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName), groups(u"Groups"), missing(u"Nothing");
  ASSERT_TRUE(SUCCEEDED(
      local_->OpenDocument(folder.Get(), name.Get(), kOpenMode, kRead, document.GetAddressOf())));
  ComPtr<IStream> first, second;
  ASSERT_EQ(document->OpenStream(groups.Get(), kStreamOpen, first.GetAddressOf()), S_OK);
  // The first handle is still held, so a second open of the same stream is refused.
  EXPECT_EQ(document->OpenStream(groups.Get(), kStreamOpen, second.GetAddressOf()),
            STG_E_ACCESSDENIED);
  EXPECT_EQ(document->OpenStream(missing.Get(), kStreamOpen, second.GetAddressOf()),
            STG_E_FILENOTFOUND);
  // A mode the store doesn't keep is refused before the stream is looked up.
  EXPECT_EQ(document->OpenStream(groups.Get(), 0x42, second.GetAddressOf()), STG_E_INVALIDFLAG);
  // CreateStream with the open mode and no create flag refuses a stream that already exists.
  EXPECT_EQ(document->CreateStream(groups.Get(), kStreamOpen, second.GetAddressOf()),
            STG_E_FILEALREADYEXISTS);

  struct Case {
    DWORD mode;
    bool create;
    HRESULT expected;
  } cases[] = {
      {0x10042, false, S_OK},               // the manager's open
      {0x11042, true, S_OK},                // the manager's create
      {0x10040, false, S_OK},               // read only
      {0x00042, false, STG_E_INVALIDFLAG},  // direct mode: the store only keeps transactions
      {0x11042, false, STG_E_INVALIDFLAG},  // create flag on an open
      {0x10012, false, STG_E_INVALIDFLAG},  // share-exclusive document
      {0x10043, false, STG_E_INVALIDFLAG},  // no such access mode
      {0x11040, true, STG_E_INVALIDFLAG},   // create for reading
      {0x14010042, false, STG_E_INVALIDFLAG},
  };
  // std::hex makes a failing case print its mode in the same form the table writes it.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckDocumentMode(c.mode, c.create), c.expected) << std::hex << c.mode;
  }
}

}  // namespace
}  // namespace host_test
