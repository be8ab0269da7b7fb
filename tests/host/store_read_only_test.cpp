// A store opened read-only, for commands that only read: the file is never created or changed,
// so a user who may only read the home can run them; reading works and every write is refused.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

ComPtr<GdxLocal> ReadOnlyLocal(const std::string& home, const std::string& user) {
  return MakeLocal(home, user, "m1", 2000, /*read_only=*/true);
}

// Every write the store offers answers STG_E_ACCESSDENIED.
void ExpectEveryWriteRefused(GdxLocal* local) {
  Streams streams;
  Bstr folder(kFolder), name(kName);
  EXPECT_EQ(WriteDocument(local, DataSet("new")), STG_E_ACCESSDENIED);
  EXPECT_EQ(ReadDocument(local, &streams, kCheckOut), STG_E_ACCESSDENIED);
  EXPECT_EQ(CheckIn(local), STG_E_ACCESSDENIED);
  EXPECT_EQ(Undo(local), STG_E_ACCESSDENIED);
  EXPECT_EQ(local->SetLoginOptions(Bstr(u"own").Get(), 1, 1), STG_E_ACCESSDENIED);
  AuditEntry entry;
  entry.message = "refused";
  EXPECT_EQ(local->audit_log().Post(entry), STG_E_ACCESSDENIED);
}

TEST(StoreReadOnlyTest, AHomeThatMayOnlyBeReadIsReadAndNeverChanged) {
  HomeFolder home;
  {
    ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
    ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);  // alice holds it
    ASSERT_EQ(CheckInKeepingTheCheckOut(alice.Get()), S_OK);
    AuditEntry entry;
    entry.message = "posted";
    ASSERT_EQ(alice->audit_log().Post(entry), S_OK);
    ASSERT_EQ(alice->SetLoginOptions(Bstr(u"own").Get(), 1, 0), S_OK);
    alice->Shutdown();
  }
  ASSERT_EQ(chmod(home.store().c_str(), 0444), 0);
  ASSERT_EQ(chmod(home.path().c_str(), 0555), 0);
  const std::string before = ReadFile(home.store());

  for (const char* user : {"alice", "bob"}) {
    ComPtr<GdxLocal> local = ReadOnlyLocal(home.path(), user);
    Streams streams;
    EXPECT_EQ(ReadDocument(local.Get(), &streams), S_OK) << user;
    EXPECT_EQ(streams, DataSet("a"));
    std::vector<AuditEntry> entries;
    ASSERT_EQ(local->audit_log().ReadAll(&entries), S_OK);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "posted");
    Bstr provider;
    LONG auto_login = 0, clear = 1;
    EXPECT_EQ(local->GetLoginOptions(provider.Out(), &auto_login, &clear), S_OK);
    EXPECT_EQ(provider.View(), u"own");
    EXPECT_EQ(auto_login, 1);
    EXPECT_EQ(StateOf(local.Get()), std::string(user) == "alice" ? 1 : 4);
    ExpectEveryWriteRefused(local.Get());
    local->Shutdown();
  }
  EXPECT_EQ(ReadFile(home.store()), before);
  EXPECT_NE(access((home.store() + "-journal").c_str(), F_OK), 0);
  ASSERT_EQ(chmod(home.path().c_str(), 0700), 0);
}

// Missing, the store reads as one without items or records, and nothing is created. (An empty
// file is a damaged store: see StoreOpenTest.)
TEST(StoreReadOnlyTest, AMissingStoreReadsAsEmptyAndIsNotCreated) {
  HomeFolder home;
  ComPtr<GdxLocal> local = ReadOnlyLocal(home.path(), "alice");
  Streams streams;
  EXPECT_EQ(ReadDocument(local.Get(), &streams), MakeHresult(0x80040227));
  std::vector<AuditEntry> entries;
  EXPECT_EQ(local->audit_log().ReadAll(&entries), S_OK);
  EXPECT_TRUE(entries.empty());
  ExpectEveryWriteRefused(local.Get());
  local->Shutdown();
  EXPECT_NE(access(home.store().c_str(), F_OK), 0);
}

// Only a connection that may write rolls such a change back: a read-only one says so, and once
// the change is finished it reads the last committed data set. A folder that may not be written
// keeps the change unfinished.
TEST(StoreReadOnlyTest, AnInterruptedChangeIsFinishedOnlyByAConnectionThatMayWrite) {
  HomeFolder home;
  {
    ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
    ASSERT_EQ(WriteDocument(alice.Get(), DataSet("a")), S_OK);
    ASSERT_EQ(CheckIn(alice.Get()), S_OK);
    alice->Shutdown();
  }
  KillAWriterInItsChange(home.store(), "UPDATE streams SET data = zeroblob(200000);");

  ComPtr<GdxLocal> reader = ReadOnlyLocal(home.path(), "bob");
  StoreDatabase& database = reader->store().database();
  const std::string unfinished = home.store() +
                                 " has an unfinished change left by an interrupted command; a"
                                 " command run by a user who may write the home finishes it";
  EXPECT_EQ(database.Open(), STG_E_ACCESSDENIED);
  EXPECT_TRUE(database.interrupted_change());
  EXPECT_EQ(database.open_error(), unfinished);
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(home.path().c_str(), 0555), 0);
    EXPECT_TRUE(FAILED(database.FinishInterruptedChange()));
    EXPECT_EQ(database.Open(), STG_E_ACCESSDENIED);
    EXPECT_EQ(database.open_error(), unfinished);
    ASSERT_EQ(chmod(home.path().c_str(), 0700), 0);
  }
  EXPECT_EQ(database.FinishInterruptedChange(), S_OK);
  EXPECT_NE(access((home.store() + "-journal").c_str(), F_OK), 0);
  Streams stored;
  EXPECT_EQ(ReadDocument(reader.Get(), &stored), S_OK);
  EXPECT_EQ(stored, DataSet("a"));
  EXPECT_FALSE(database.interrupted_change());
}

}  // namespace
}  // namespace host_test
