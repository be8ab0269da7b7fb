// Source control of a store item: check-out states as each user on each machine sees them,
// and who may check out, write, check in and undo.
#include <gtest/gtest.h>

#include "host/store_document.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

class StoreCheckOutTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* user : {"alice", "bob"}) {
      for (const char* machine : {"m1", "m2"}) {
        locals_.push_back(MakeLocal(home_.path(), user, machine));
      }
    }
  }
  void TearDown() override {
    for (auto& local : locals_) local->Shutdown();
  }
  GdxLocal* alice_m1() { return locals_[0].Get(); }
  GdxLocal* alice_m2() { return locals_[1].Get(); }
  GdxLocal* bob_m1() { return locals_[2].Get(); }
  GdxLocal* bob_m2() { return locals_[3].Get(); }

  std::vector<LONG> States() {
    std::vector<LONG> states;
    for (auto& local : locals_) states.push_back(StateOf(local.Get()));
    return states;
  }

  HomeFolder home_;
  std::vector<ComPtr<GdxLocal>> locals_;
};

// Columns: alice@m1, alice@m2, bob@m1, bob@m2. User and machine names ignore ASCII case.
TEST_F(StoreCheckOutTest, StatesAsEachUserOnEachMachineSeesThem) {
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("a")), S_OK);  // creates the item, held by alice@m1
  EXPECT_EQ(States(), (std::vector<LONG>{1, 2, 4, 4}));

  ComPtr<GdxLocal> shouting = MakeLocal(home_.path(), "ALICE", "M1");
  EXPECT_EQ(StateOf(shouting.Get()), 1);

  ASSERT_EQ(CheckIn(alice_m1()), S_OK);
  EXPECT_EQ(States(), (std::vector<LONG>{0, 0, 0, 0}));

  Streams streams;
  ASSERT_TRUE(SUCCEEDED(ReadDocument(bob_m2(), &streams, kCheckOut)));
  EXPECT_EQ(States(), (std::vector<LONG>{4, 4, 2, 1}));
  EXPECT_EQ(streams, DataSet("a"));
}

TEST_F(StoreCheckOutTest, OnlyTheHolderHereMayCheckOutWriteOrCheckIn) {
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("a")), S_OK);
  ASSERT_EQ(CheckInKeepingTheCheckOut(alice_m1()), S_OK);
  Streams streams;
  for (GdxLocal* other : {alice_m2(), bob_m1()}) {
    EXPECT_EQ(ReadDocument(other, &streams, kCheckOut), STG_E_ACCESSDENIED);
    EXPECT_EQ(WriteDocument(other, DataSet("b")), STG_E_ACCESSDENIED);
    EXPECT_EQ(CheckIn(other), STG_E_ACCESSDENIED);
  }
  // The refused check-out took nothing: the holder is unchanged.
  EXPECT_EQ(StateOf(alice_m1()), 1);
  // Checking out again is harmless for the holder.
  EXPECT_TRUE(SUCCEEDED(ReadDocument(alice_m1(), &streams, kCheckOut)));
  EXPECT_EQ(StateOf(alice_m1()), 1);
}

// The holder's commits go into a working document of their own: everyone else, the holder on
// another machine too, reads the checked-in one until the check-in.
TEST_F(StoreCheckOutTest, OthersReadTheCheckedInDocumentUntilTheCheckIn) {
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("a")), S_OK);
  ASSERT_EQ(CheckInKeepingTheCheckOut(alice_m1()), S_OK);
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("b")), S_OK);
  Streams streams;
  for (GdxLocal* reader : {alice_m2(), bob_m1(), bob_m2()}) {
    ASSERT_EQ(ReadDocument(reader, &streams), S_OK);
    EXPECT_EQ(streams, DataSet("a"));
  }
  ComPtr<GdxLocal> holder_again = MakeLocal(home_.path(), "alice", "m1");
  ASSERT_EQ(ReadDocument(holder_again.Get(), &streams), S_OK);
  EXPECT_EQ(streams, DataSet("b")) << "a new process of the holder reads the working document";

  ASSERT_EQ(CheckIn(alice_m1()), S_OK);
  for (GdxLocal* reader : {alice_m2(), bob_m1(), bob_m2(), holder_again.Get()}) {
    ASSERT_TRUE(SUCCEEDED(ReadDocument(reader, &streams)));
    EXPECT_EQ(streams, DataSet("b"));
  }
  holder_again->Shutdown();
}

// Undo drops the working document with every commit since the check-out, whoever gives the hold
// up (who may is the manager's decision), and keeps the checked-in document.
TEST_F(StoreCheckOutTest, UndoDropsTheWorkingDocumentAndKeepsTheCheckedInOne) {
  struct Case {
    const char* name;
    size_t undoer;  // alice@m1, alice@m2, bob@m1
  } cases[] = {
      {"the holder here", 0},
      {"the holder on another machine", 1},
      {"another user", 2},
  };
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("a")), S_OK);
  ASSERT_EQ(CheckIn(alice_m1()), S_OK);
  Bstr folder(kFolder), name(kName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Streams streams;
    ASSERT_TRUE(SUCCEEDED(ReadDocument(alice_m1(), &streams, kCheckOut)));
    ASSERT_EQ(WriteDocument(alice_m1(), DataSet("b")), S_OK);
    ASSERT_EQ(WriteDocument(alice_m1(), DataSet("c")), S_OK);

    EXPECT_EQ(alice_m1()->UndoCheckOut(folder.Get(), name.Get(), 1), STG_E_INVALIDFLAG);
    ASSERT_EQ(Undo(locals_[c.undoer].Get()), S_OK);
    EXPECT_EQ(States(), (std::vector<LONG>{0, 0, 0, 0}));
    ASSERT_EQ(ReadDocument(alice_m1(), &streams), S_OK) << "the holder reads it afresh";
    EXPECT_EQ(streams, DataSet("a"));
    ASSERT_TRUE(SUCCEEDED(ReadDocument(bob_m2(), &streams)));
    EXPECT_EQ(streams, DataSet("a"));
    // Nobody holds it now, so nobody may write it until a check-out.
    EXPECT_EQ(WriteDocument(alice_m1(), DataSet("d")), STG_E_ACCESSDENIED);
    EXPECT_EQ(Undo(alice_m1()), STG_E_ACCESSDENIED) << "nothing left to undo";
  }
}

// The undo that names what it released: the holder as stored, read in the undo's own
// transaction; nothing when the undo is refused.
TEST_F(StoreCheckOutTest, UndoNamingTheHolderGivesTheReleasedHolderOrNothing) {
  Bstr folder(kFolder), name(kName);
  struct Case {
    GdxLocal* local;
    bool take_first;  // ALICE@M1 takes the check-out before the undo
    HRESULT result;
    const char16_t* holder;  // null: none given
  } cases[] = {
      {bob_m1(), true, S_OK, u"ALICE"},
      {alice_m1(), true, S_OK, u"ALICE"},
      {alice_m1(), false, STG_E_ACCESSDENIED, nullptr},  // already released
  };
  for (const Case& c : cases) {
    if (c.take_first) {
      ComPtr<GdxLocal> spelled = MakeLocal(home_.path(), "ALICE", "M1");
      ASSERT_EQ(WriteDocument(spelled.Get(), DataSet("a")), S_OK);
      spelled->Shutdown();
    }
    Bstr holder(u"stale");
    EXPECT_EQ(c.local->UndoCheckOutEx(folder.Get(), name.Get(), 0x101, holder.Out()), c.result);
    if (c.holder == nullptr) {
      EXPECT_TRUE(holder.IsNull());
    } else {
      EXPECT_EQ(holder.View(), c.holder);
    }
  }
  EXPECT_EQ(alice_m1()->UndoCheckOutEx(folder.Get(), name.Get(), 0x101, nullptr), E_POINTER);
}

TEST_F(StoreCheckOutTest, CheckInRecordsTheVersionAndCanKeepTheCheckOut) {
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("a")), S_OK);
  Bstr folder(kFolder), name(kName);
  EXPECT_EQ(alice_m1()->CheckIn(folder.Get(), name.Get(), 2, 1), E_INVALIDARG);
  ASSERT_EQ(alice_m1()->CheckIn(folder.Get(), name.Get(), 1, 1), S_OK);
  EXPECT_EQ(StateOf(alice_m1()), 1);

  ComPtr<IGdxStorageItem> item;
  ASSERT_EQ(alice_m1()->GetItem(folder.Get(), name.Get(), item.GetAddressOf()), S_OK);
  LONG version = 0, checked_in = 0;
  ASSERT_EQ(item->GetVersion(&version), S_OK);
  ASSERT_EQ(item->GetCheckedInVersion(&checked_in), S_OK);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(checked_in, 1);
}

// The library storage is the same store under its own IID, with GetItem where its callers
// expect it.
TEST_F(StoreCheckOutTest, LibraryStorageReachesTheSameItems) {
  ASSERT_EQ(WriteDocument(alice_m1(), DataSet("a")), S_OK);
  ComPtr<IGdxLibraryStorage> library;
  ASSERT_EQ(ComQuery(static_cast<IGdxConnect*>(bob_m1()), &library), S_OK);
  ComPtr<IGdxStorageItem> item;
  Bstr folder(kFolder), name(kName), other(u"Nothing");
  ASSERT_EQ(library->GetItem(folder.Get(), name.Get(), item.GetAddressOf()), S_OK);
  LONG state = -1;
  ASSERT_EQ(item->GetCheckOutState(&state), S_OK);
  EXPECT_EQ(state, 4);
  EXPECT_EQ(library->GetItem(folder.Get(), other.Get(), item.ReleaseAndGetAddressOf()),
            MakeHresult(0x80040227));
  EXPECT_EQ(library->ItemExists(folder.Get(), name.Get()), S_OK);
  LONG count = 0;
  ASSERT_EQ(library->GetItemCount(folder.Get(), &count), S_OK);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace host_test

namespace host_test {
namespace {

// The manager's whole cycle, through the interfaces it queries from the login object: a new
// data set is created and checked in, then checked out, saved, checked in, checked out again
// and undone.
TEST(StoreManagerCycleTest, NewDataSetThenCheckOutSaveCheckInAndUndo) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ComPtr<IGdxStorage> storage;
  ComPtr<IGdxSourceControl> source_control;
  ASSERT_EQ(ComQuery(static_cast<IGdxConnect*>(local.Get()), &storage), S_OK);
  ASSERT_EQ(ComQuery(storage.Get(), &source_control), S_OK);
  Bstr folder(kFolder), name(kName);
  Streams streams;

  EXPECT_EQ(ReadDocument(local.Get(), &streams), MakeHresult(0x80040227));
  ASSERT_EQ(WriteDocument(local.Get(), DataSet("defaults")), S_OK);
  ASSERT_EQ(source_control->CheckIn(folder.Get(), name.Get(), 0, 1), S_OK);
  EXPECT_EQ(StateOf(local.Get()), 0);

  EXPECT_EQ(ReadDocument(local.Get(), &streams, kCheckOut), S_FALSE);
  EXPECT_EQ(StateOf(local.Get()), 1);
  ASSERT_EQ(WriteDocument(local.Get(), DataSet("edited")), S_OK);
  ASSERT_EQ(source_control->CheckIn(folder.Get(), name.Get(), 0, 1), S_OK);

  EXPECT_EQ(ReadDocument(local.Get(), &streams, kCheckOut), S_FALSE);
  ASSERT_EQ(source_control->UndoCheckOut(folder.Get(), name.Get(), 257), S_OK);
  EXPECT_EQ(StateOf(local.Get()), 0);
  EXPECT_EQ(ReadDocument(local.Get(), &streams), S_FALSE);
  EXPECT_EQ(streams, DataSet("edited"));
  local->Shutdown();
}

}  // namespace
}  // namespace host_test
