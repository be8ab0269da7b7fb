// A store of the schema that kept one document per item, which everyone read, upgraded to the
// two documents: the first writer makes each item's document its checked-in one, and a held
// item's working one too, so that nothing the holder committed is lost or shown anew.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

void RunSql(const std::string& store, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// alice holds the data set on m1; her last commit ("b") is the one document of the item.
void MakeVersion3Store(const HomeFolder& home) {
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);
  ASSERT_EQ(CheckInKeepingTheCheckOut(alice.Get()), S_OK);
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("b")), S_OK);
  alice->Shutdown();
  RunSql(home.store(),
         "DELETE FROM streams; INSERT INTO streams SELECT * FROM working_streams;"
         " UPDATE items SET version = 2; DROP TABLE working_streams;"
         " DROP TABLE working_documents; DROP TABLE login_failures; PRAGMA user_version = 3");
}

TEST(StoreUpgradeTest, AHeldItemsOneDocumentBecomesItsCheckedInAndItsWorkingDocument) {
  HomeFolder home;
  MakeVersion3Store(home);
  Streams streams;
  {
    ComPtr<GdxLocal> reader = MakeLocal(home.path(), "bob", "m2", 2000, /*read_only=*/true);
    ASSERT_EQ(ReadDocument(reader.Get(), &streams), S_OK);
    EXPECT_EQ(streams, DataSet("b")) << "a reader reads the earlier store as it was";
    reader->Shutdown();
  }
  EXPECT_EQ(StoreVersion(home.store()), 3);

  ComPtr<GdxLocal> bob = MakeLocal(home.path(), "bob", "m2");
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(ReadDocument(bob.Get(), &streams), S_OK);
  EXPECT_EQ(StoreVersion(home.store()), 5);
  EXPECT_EQ(streams, DataSet("b"));
  ASSERT_EQ(ReadDocument(alice.Get(), &streams), S_OK);
  EXPECT_EQ(streams, DataSet("b"));
  EXPECT_EQ(StateOf(alice.Get()), 1);

  // From here on the two documents part.
  ASSERT_EQ(WriteDocument(alice.Get(), DataSet("c")), S_OK);
  ASSERT_TRUE(SUCCEEDED(ReadDocument(bob.Get(), &streams)));
  EXPECT_EQ(streams, DataSet("b"));
  ASSERT_EQ(Undo(alice.Get()), S_OK);
  ASSERT_EQ(ReadDocument(alice.Get(), &streams), S_OK);
  EXPECT_EQ(streams, DataSet("b"));
  alice->Shutdown();
  bob->Shutdown();
}

}  // namespace
}  // namespace host_test
