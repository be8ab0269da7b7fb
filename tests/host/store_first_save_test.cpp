// The first save of a data set: the item and its hold exist only once a document is committed,
// so a first commit that fails, or the loser of two processes creating the item at once, leaves
// nothing that a later start-up cannot use.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>

#include "tests/host/store_fixture.h"
#include "tests/support/bin_path.h"
#include "tests/support/login_input.h"

namespace host_test {
namespace {

void Sql(const std::string& store, const char* statement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
  sqlite3_close(db);
}

constexpr const char* kRefuseStreams =
    "CREATE TRIGGER refuse BEFORE INSERT ON working_streams BEGIN SELECT RAISE(ABORT, 'full'); END";

// Makes the store file and its schema, as any host's first call does.
void MakeStore(const std::string& home) {
  ComPtr<GdxLocal> local = MakeLocal(home, "setup", "m0");
  Bstr folder(kFolder), name(kName);
  ASSERT_EQ(local->ItemExists(folder.Get(), name.Get()), S_FALSE);
  local->Shutdown();
}

bool ItemExists(GdxLocal* local) {
  Bstr folder(kFolder), name(kName);
  return local->ItemExists(folder.Get(), name.Get()) == S_OK;
}

// A created document with the data set's streams written, not yet committed.
ComPtr<IGdxStorageDocument> Created(GdxLocal* local, const std::string& tag) {
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName);
  if (FAILED(local->CreateDocument(folder.Get(), name.Get(), kCreateMode,
                                   document.GetAddressOf()))) {
    return nullptr;
  }
  for (const auto& [stream_name, bytes] : DataSet(tag)) {
    ComPtr<IStream> stream;
    Bstr text(stream_name);
    if (FAILED(document->CreateStream(text.Get(), kStreamCreate, stream.GetAddressOf()))) {
      return nullptr;
    }
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  }
  return document;
}

TEST(StoreFirstSaveTest, AFailedFirstCommitLeavesNoItemAndAnyoneMayCreateItLater) {
  HomeFolder home;
  MakeStore(home.path());
  Sql(home.store(), kRefuseStreams);
  {
    // The first save fails; a caller that checks in anyway must not leave a holder-less item.
    ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
    EXPECT_TRUE(FAILED(WriteDocument(alice.Get(), DataSet("first"))));
    EXPECT_FALSE(ItemExists(alice.Get()));
    EXPECT_TRUE(FAILED(CheckIn(alice.Get())));
    alice->Shutdown();
  }
  Sql(home.store(), "DROP TRIGGER refuse");

  // Another user and a new process of the same user both start from "no data set".
  for (const char* user : {"bob", "alice"}) {
    HomeFolder copy;
    ASSERT_EQ(std::system(("cp " + home.store() + " " + copy.store()).c_str()), 0);
    ComPtr<GdxLocal> local = MakeLocal(copy.path(), user, "m1");
    Streams streams;
    EXPECT_EQ(ReadDocument(local.Get(), &streams), MakeHresult(0x80040227)) << user;
    ASSERT_EQ(WriteDocument(local.Get(), DataSet(user)), S_OK) << user;
    EXPECT_EQ(StateOf(local.Get()), 1) << user;
    EXPECT_EQ(CheckIn(local.Get()), S_OK) << user;
    ComPtr<GdxLocal> carol = MakeLocal(copy.path(), "carol", "m2");
    EXPECT_EQ(ReadDocument(carol.Get(), &streams, kCheckOut), S_OK) << user;
    EXPECT_EQ(streams, DataSet(user));
    EXPECT_EQ(StateOf(carol.Get()), 1) << user;
    carol->Shutdown();
    local->Shutdown();
  }
}

// Stores written before the item was recorded only at commit may hold an item without a
// document that nobody holds: it can be created again.
TEST(StoreFirstSaveTest, AHolderlessItemWithoutADocumentCanBeCreatedAgain) {
  HomeFolder home;
  MakeStore(home.path());
  Sql(home.store(),
      "INSERT INTO items (folder, name) VALUES ('Access Control Settings', 'Settings')");
  ComPtr<GdxLocal> bob = MakeLocal(home.path(), "bob", "m2");
  Streams streams;
  EXPECT_EQ(ReadDocument(bob.Get(), &streams), STG_E_FILENOTFOUND);
  EXPECT_EQ(StateOf(bob.Get()), 0);
  ASSERT_EQ(WriteDocument(bob.Get(), DataSet("bob")), S_OK);
  EXPECT_EQ(StateOf(bob.Get()), 1);
  EXPECT_EQ(CheckIn(bob.Get()), S_OK);
  EXPECT_EQ(ReadDocument(bob.Get(), &streams), S_FALSE);
  EXPECT_EQ(streams, DataSet("bob"));
  bob->Shutdown();
}

// Two processes of one user on one machine find the data set missing and both create it. The
// loser's commit fails, and neither its check-in nor its undo may release the winner's hold,
// whichever comes first.
TEST(StoreFirstSaveTest, SameUserRaceStepByStepLeavesTheWinnersHeldDataSet) {
  enum Step { kCommitA, kCommitB, kCheckInB, kUndoB };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"A commits, then B commits and checks in", {kCommitA, kCommitB, kCheckInB}},
      {"B checks in before A commits", {kCheckInB, kCommitA, kCommitB}},
      {"B undoes before and after A commits", {kUndoB, kCommitA, kCommitB, kUndoB}},
  };
  for (const Case& c : cases) {
    HomeFolder home;
    ComPtr<GdxLocal> a = MakeLocal(home.path(), "alice", "m1");
    ComPtr<GdxLocal> b = MakeLocal(home.path(), "alice", "m1");
    Streams streams;
    ASSERT_EQ(ReadDocument(a.Get(), &streams), MakeHresult(0x80040227));
    ASSERT_EQ(ReadDocument(b.Get(), &streams), MakeHresult(0x80040227));
    ComPtr<IGdxStorageDocument> doc_a = Created(a.Get(), "A");
    ComPtr<IGdxStorageDocument> doc_b = Created(b.Get(), "B");
    ASSERT_TRUE(doc_a) << c.name;
    for (Step step : c.steps) {
      switch (step) {
        case kCommitA:
          EXPECT_EQ(doc_a->Commit(0), S_OK) << c.name;
          break;
        case kCommitB:
          if (doc_b) {
            EXPECT_EQ(doc_b->Commit(0), STG_E_NOTCURRENT) << c.name;
          }
          break;
        case kCheckInB:
          EXPECT_TRUE(FAILED(CheckIn(b.Get()))) << c.name;
          break;
        case kUndoB:
          EXPECT_TRUE(FAILED(Undo(b.Get()))) << c.name;
          break;
      }
    }
    EXPECT_EQ(StateOf(a.Get()), 1) << c.name;
    EXPECT_EQ(CheckIn(a.Get()), S_OK) << c.name;
    ComPtr<GdxLocal> reader = MakeLocal(home.path(), "carol", "m9");
    EXPECT_EQ(ReadDocument(reader.Get(), &streams), S_OK) << c.name;
    EXPECT_EQ(streams, DataSet("A")) << c.name;
    EXPECT_EQ(StateOf(reader.Get()), 0) << c.name;
    // The loser, once it has read the data set, works as usual.
    EXPECT_EQ(ReadDocument(b.Get(), &streams, kCheckOut), S_OK) << c.name;
    EXPECT_EQ(Undo(b.Get()), S_OK) << c.name;
    for (GdxLocal* local : {a.Get(), b.Get(), reader.Get()}) local->Shutdown();
  }
}

int RunStatus(const std::string& home, std::string* out) {
  // "_Administrator" logs in with the build's password on standard input.
  const std::string command = "printf '%s\\n' '" + kAdminPassword + "' | '" + BinPath("gatrix-host") +
                              "' --home '" + home + "' --password-stdin status 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[256];
  out->clear();
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *out += buffer;
  return pclose(pipe);
}

// The manager's start-up through the host program: a first save that fails leaves a store in
// which the next start-up creates the data set.
TEST(StoreFirstSaveTest, AStartUpAfterAFailedFirstSaveCreatesTheDataSet) {
  HomeFolder home;
  MakeStore(home.path());
  Sql(home.store(), kRefuseStreams);
  std::string out;
  RunStatus(home.path(), &out);  // its result is the manager's business; the store's is below
  {
    ComPtr<GdxLocal> reader = MakeLocal(home.path(), "carol", "m9");
    EXPECT_FALSE(ItemExists(reader.Get()));
    reader->Shutdown();
  }
  Sql(home.store(), "DROP TRIGGER refuse");
  EXPECT_EQ(RunStatus(home.path(), &out), 0) << out;
  EXPECT_NE(out.find("check-out state: 0\n"), std::string::npos) << out;
  ComPtr<GdxLocal> reader = MakeLocal(home.path(), "carol", "m9");
  Streams streams;
  EXPECT_EQ(ReadDocument(reader.Get(), &streams), S_OK);
  EXPECT_EQ(streams.size(), 4u);
  reader->Shutdown();
}

}  // namespace
}  // namespace host_test
