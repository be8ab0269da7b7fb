// What opening the data set answers in each state of the store. The manager creates a default
// data set on four of these answers, so a store fault must never produce one of them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

HRESULT Open(GdxLocal* local, LONG checkout_mode = kRead) {
  Streams ignored;
  return ReadDocument(local, &ignored, checkout_mode);
}

// Records the item, held by alice on m1, without a document: a create cut off in a store of an
// earlier host, which recorded the item before its first commit.
void CreateItemOnly(const std::string& store) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "INSERT INTO items (folder, name, holder_user, holder_machine)"
                         " VALUES ('Access Control Settings', 'Settings', 'alice', 'm1')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

TEST(StoreOpenTest, ResultsFollowTheItemAndWhatThisProcessLastRead) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ComPtr<GdxLocal> bob = MakeLocal(home.path(), "bob", "m2");

  EXPECT_EQ(Open(alice.Get()), MakeHresult(0x80040227));  // no item
  EXPECT_EQ(Open(alice.Get(), kCheckOut), MakeHresult(0x80040227));
  CreateItemOnly(home.store());
  EXPECT_EQ(Open(bob.Get()), STG_E_FILENOTFOUND);  // item without document
  EXPECT_EQ(Open(alice.Get(), kCheckOut), STG_E_FILENOTFOUND);

  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);
  EXPECT_EQ(Open(alice.Get()), S_FALSE);            // what alice wrote
  EXPECT_EQ(Open(bob.Get()), STG_E_FILENOTFOUND);  // nothing checked in yet
  ASSERT_EQ(CheckInKeepingTheCheckOut(alice.Get()), S_OK);
  EXPECT_EQ(Open(alice.Get()), S_FALSE);  // checked in as it was
  EXPECT_EQ(Open(bob.Get()), S_OK);       // new to bob
  EXPECT_EQ(Open(bob.Get()), S_FALSE);    // unchanged since
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("b")), S_OK);
  EXPECT_EQ(Open(bob.Get()), S_FALSE);  // alice's working document is hers alone
  ASSERT_EQ(CheckInKeepingTheCheckOut(alice.Get()), S_OK);
  EXPECT_EQ(Open(bob.Get()), S_OK);                  // changed by another
  EXPECT_EQ(Open(alice.Get(), kCheckOut), S_FALSE);  // holder checks out again
}

TEST(StoreOpenTest, StoreFileIsPrivateToItsOwner) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);
  struct stat info {};
  ASSERT_EQ(stat(home.store().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Another process holds the write lock longer than the busy timeout.
TEST(StoreOpenTest, LockedStoreAnswersLockViolation) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);
  ASSERT_EQ(CheckInKeepingTheCheckOut(alice.Get()), S_OK);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(home.store().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  ComPtr<GdxLocal> bob = MakeLocal(home.path(), "bob", "m2", /*busy_timeout_ms=*/20);
  ComPtr<GdxLocal> alice_again = MakeLocal(home.path(), "alice", "m1", /*busy_timeout_ms=*/20);
  const HRESULT results[] = {
      Open(bob.Get()),  // first use: the schema check waits
      Open(alice_again.Get(), kCheckOut),
      WriteDocument(alice_again.Get(), DataSet("b")),
  };
  for (HRESULT hr : results) {
    EXPECT_EQ(hr, STG_E_LOCKVIOLATION);
    EXPECT_FALSE(LooksLikeNoDataSet(hr));
  }

  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(Open(bob.Get()), S_OK);  // the lock is gone: the same object works again
}

TEST(StoreOpenTest, DamagedOrForeignFileIsRefusedAndLeftAsItWas) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);
  alice->Shutdown();
  alice.Reset();
  std::string store = ReadFile(home.store());
  ASSERT_GT(store.size(), 100u);
  std::string damaged_header = store;
  damaged_header.replace(0, 16, "Not a database!!");

  const std::string anew = "; removing the file starts anew with a new, empty store";
  struct Case {
    const char* what;
    std::string bytes;
    std::string reason;  // after the file's name
  } cases[] = {
      {"text", "this is a text file, not a store\n", " is not a store, or a damaged one" + anew},
      // Shorter than a header: SQLite alone would take it for empty.
      {"one byte", "\xC5", " is not a store, or a damaged one" + anew},
      {"damaged header", damaged_header, " is not a store, or a damaged one" + anew},
      // A store cut to nothing is no new store: its data set would be replaced by defaults.
      {"empty", "", " is empty, so the store is damaged" + anew},
      {"cut short", store.substr(0, 100), " is damaged or not a store of this host"},
  };
  for (const Case& c : cases) {
    WriteFile(home.store(), c.bytes);
    for (bool read_only : {false, true}) {
      ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1", 2000, read_only);
      EXPECT_EQ(Open(local.Get()), STG_E_DOCFILECORRUPT) << c.what;
      EXPECT_EQ(local->store().database().open_error(), home.store() + c.reason) << c.what;
      EXPECT_FALSE(local->store().database().interrupted_change()) << c.what;
      if (!read_only) {
        EXPECT_EQ(WriteDocument(local.Get(), DataSet("b")), STG_E_DOCFILECORRUPT) << c.what;
      }
    }
    EXPECT_EQ(ReadFile(home.store()), c.bytes) << c.what;
  }

  // Sound SQLite databases of another program, one of them without tables: only a file the
  // host made itself becomes a store.
  for (const char* sql : {"CREATE TABLE notes (text TEXT)",
                          "CREATE TABLE notes (text TEXT); DROP TABLE notes"}) {
    std::remove(home.store().c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(home.store().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const std::string foreign = ReadFile(home.store());
    ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
    EXPECT_EQ(Open(local.Get()), STG_E_DOCFILECORRUPT) << sql;
    EXPECT_EQ(WriteDocument(local.Get(), DataSet("b")), STG_E_DOCFILECORRUPT) << sql;
    EXPECT_EQ(local->store().database().open_error(),
              home.store() + " is damaged or not a store of this host")
        << sql;
    EXPECT_EQ(ReadFile(home.store()), foreign) << sql;
  }
}

// A missing store is made complete under a name of its own and only then given its name, so no
// other process ever finds the name on an empty file; nothing of the making stays behind.
TEST(StoreOpenTest, AMissingStoreIsMadeWholeBeforeItHasItsName) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  EXPECT_EQ(Open(alice.Get()), MakeHresult(0x80040227));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"store.db"});
  ComPtr<GdxLocal> reader = MakeLocal(home.path(), "bob", "m2", 2000, /*read_only=*/true);
  EXPECT_EQ(Open(reader.Get()), MakeHresult(0x80040227));
}

TEST(StoreOpenTest, NamesAndArgumentsOutsideTheStoreAreRefused) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName), empty(u""), lone(std::u16string(1, u'\xD800'));
  EXPECT_EQ(
      alice->OpenDocument(folder.Get(), empty.Get(), kOpenMode, kRead, document.GetAddressOf()),
      STG_E_INVALIDNAME);
  EXPECT_EQ(
      alice->OpenDocument(folder.Get(), lone.Get(), kOpenMode, kRead, document.GetAddressOf()),
      STG_E_INVALIDNAME);
  EXPECT_EQ(alice->OpenDocument(folder.Get(), name.Get(), kOpenMode, 0x40, document.GetAddressOf()),
            STG_E_INVALIDPARAMETER);
  EXPECT_EQ(alice->OpenDocument(folder.Get(), name.Get(), kOpenMode, kRead, nullptr),
            STG_E_INVALIDPOINTER);
}

}  // namespace
}  // namespace host_test
