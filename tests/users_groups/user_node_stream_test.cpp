// The user node's part of the "Users" stream: the record, then its memberships' group GUIDs in
// the order of its membership nodes; what a load does with groups that vanished and with
// memberships the stream no longer lists; and the memberships a reset gives.
#include <gtest/gtest.h>

#include "tests/support/memory_streams.h"
#include "tests/users_groups/stream_bytes.h"
#include "tests/users_groups/user_node_fixture.h"

namespace user_node_test {
namespace {

// Little-endian words and GUIDs (first three fields little-endian), written out by hand.
class Bytes {
 public:
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& Guid(const GUID& g) {
    U32(g.Data1);
    for (uint16_t half : {g.Data2, g.Data3}) {
      bytes.push_back(static_cast<uint8_t>(half));
      bytes.push_back(static_cast<uint8_t>(half >> 8));
    }
    bytes.insert(bytes.end(), g.Data4, g.Data4 + 8);
    return *this;
  }
  // The record double's part: the name's unit count, then its units.
  Bytes& Record(std::u16string_view name) {
    U32(static_cast<uint32_t>(name.size()));
    for (char16_t c : name) {
      bytes.push_back(static_cast<uint8_t>(c));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    return *this;
  }
  std::vector<uint8_t> bytes;
};

GUID GroupGuid(ZARACGroupObj* group) {
  GUID guid{};
  group->GetGUID(&guid);
  return guid;
}

std::vector<uint8_t> Saved(ZARACUser* user) {
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(user->Save(out.Get(), TRUE), S_OK);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &bytes), S_OK);
  return bytes;
}

TEST_F(UserNodeTest, SavesTheRecordThenTheMembershipsInTheirOrderAndReadsThemBack) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  ZARACGroupObj* dev = manager_->AddGroup(u"Dev");
  ZARACUser* user = list_->Add(u"bob");
  Join(user, dev);
  Join(user, staff);
  ULARGE_INTEGER size{};
  ASSERT_EQ(user->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 4u + 6u + 4u + 2u * 16u);  // the record's, the count, two GUIDs

  const std::vector<uint8_t> expected =
      Bytes().Record(u"bob").U32(2).Guid(GroupGuid(dev)).Guid(GroupGuid(staff)).bytes;
  EXPECT_EQ(Saved(user), expected);
  EXPECT_EQ(user->IsDirty(), S_FALSE);

  // Read into a new user: the memberships come back in the stream's order, each reported to
  // the manager once.
  ZARACUser* copy = list_->Add(nullptr);
  log_.clear();
  ComPtr<IStream> in = StreamOf(expected);
  ASSERT_EQ(copy->Load(in.Get()), S_OK);
  EXPECT_EQ(StreamPosition(in.Get()), expected.size());
  EXPECT_EQ(copy->IsDirty(), S_FALSE);
  EXPECT_EQ(log_, (std::vector<std::string>{"manager UserAddedToGroup Dev",
                                            "manager UserAddedToGroup Staff"}));
  EXPECT_EQ(Saved(copy), expected);
}

// More groups than an outside caller's array holds: a membership of the last is still found,
// and the reload keeps it.
TEST_F(UserNodeTest, MembershipsPastAnOutsideCallersArrayAreKept) {
  ZARACGroupObj* first = manager_->AddGroup(u"First");
  for (int i = 0; i < 1100; ++i) manager_->AddGroup(u"More");
  ZARACGroupObj* last = manager_->AddGroup(u"Last");
  const std::vector<uint8_t> stream =
      Bytes().Record(u"bob").U32(2).Guid(GroupGuid(last)).Guid(GroupGuid(first)).bytes;
  ZARACUser* user = list_->Add(nullptr);
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    log_.clear();
    ASSERT_EQ(user->Load(StreamOf(stream).Get()), S_OK);
    EXPECT_EQ(Saved(user), stream);
  }
  EXPECT_EQ(log_, std::vector<std::string>{}) << "the reload changed no membership";
}

TEST_F(UserNodeTest, AGroupThatVanishedIsLeftOutAndTheNextSaveWritesTheShorterList) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  GUID vanished{};
  CoCreateGuid(&vanished);
  ZARACUser* user = list_->Add(nullptr);
  ComPtr<IStream> in =
      StreamOf(Bytes().Record(u"bob").U32(2).Guid(vanished).Guid(GroupGuid(staff)).bytes);
  ASSERT_EQ(user->Load(in.Get()), S_OK);
  EXPECT_EQ(Saved(user), Bytes().Record(u"bob").U32(1).Guid(GroupGuid(staff)).bytes);
}

// A reload that lists fewer groups takes the user out of the others, the everyone group too,
// whether or not the data set is checked out here, and without asking.
TEST_F(UserNodeTest, AReloadListingFewerGroupsTakesTheUserOutOfTheOthers) {
  ZARACGroupObj* everyone = manager_->AddGroup(u"Everyone");
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  ZARACGroupObj* dev = manager_->AddGroup(u"Dev");
  for (LONG check_out : {0L, 1L}) {
    SCOPED_TRACE(check_out);
    manager_->check_out = check_out;
    ZARACUser* user = list_->Add(u"bob");
    Join(user, everyone);
    Join(user, staff);
    Join(user, dev);
    user->RefreshNodes(check_out);
    ScriptedPresenter presenter;
    PresenterScope presenter_scope(presenter);
    log_.clear();
    ComPtr<IStream> in = StreamOf(Bytes().Record(u"bob").U32(1).Guid(GroupGuid(staff)).bytes);
    ASSERT_EQ(user->Load(in.Get()), S_OK);
    EXPECT_EQ(log_, (std::vector<std::string>{
                        "audit User \"bob\" was removed from group \"Everyone\".",
                        "manager UserRemovedFromGroup Everyone",
                        "audit User \"bob\" was removed from group \"Dev\".",
                        "manager UserRemovedFromGroup Dev"}));
    EXPECT_TRUE(presenter.boxes().empty());
    EXPECT_EQ(Saved(user), Bytes().Record(u"bob").U32(1).Guid(GroupGuid(staff)).bytes);
    list_->Delete(Bstr(u"bob").Get());
  }
}

// The record's failure is the node's; a stream that ends inside the list keeps the memberships
// read so far and takes the user out of none.
TEST_F(UserNodeTest, ALoadThatFailsPassesTheFailureUpAndRemovesNothing) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  ZARACGroupObj* dev = manager_->AddGroup(u"Dev");
  ZARACUser* user = list_->Add(u"bob");
  Join(user, dev);

  UserObjDouble::load_answer = STG_E_READFAULT;
  log_.clear();
  ComPtr<IStream> whole = StreamOf(Bytes().Record(u"bob").U32(0).bytes);
  EXPECT_EQ(user->Load(whole.Get()), STG_E_READFAULT);
  EXPECT_EQ(StreamPosition(whole.Get()), 0u);
  UserObjDouble::load_answer = S_OK;

  std::vector<uint8_t> cut = Bytes().Record(u"bob").U32(3).Guid(GroupGuid(staff)).bytes;
  cut.resize(cut.size() + 5, 0);  // the second GUID cut short
  ComPtr<IStream> in = StreamOf(cut);
  EXPECT_TRUE(FAILED(user->Load(in.Get())));
  EXPECT_EQ(user->IsDirty(), S_OK);
  EXPECT_EQ(log_, std::vector<std::string>{"manager UserAddedToGroup Staff"});
  EXPECT_EQ(Saved(user),
            Bytes().Record(u"bob").U32(2).Guid(GroupGuid(dev)).Guid(GroupGuid(staff)).bytes);

  // A count far beyond the stream is no reason to wait or reserve: the end stops it.
  ComPtr<IStream> huge = StreamOf(Bytes().Record(u"bob").U32(0xFFFFFFFF).bytes);
  EXPECT_TRUE(FAILED(user->Load(huge.Get())));
}

TEST_F(UserNodeTest, SaveFailuresArePassedUpTheRecordsFirst) {
  ZARACUser* user = list_->Add(u"bob");
  Join(user, manager_->AddGroup(u"Staff"));
  UserObjDouble::save_answer = STG_E_MEDIUMFULL;
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(user->Save(out.Get(), TRUE), STG_E_MEDIUMFULL);
  EXPECT_EQ(user->IsDirty(), S_OK);
  UserObjDouble::save_answer = S_OK;
  uint64_t writes = users_groups_test::ForEachWriteFault(
      [&](IStream* stream) { return user->Save(stream, TRUE); },
      StreamFault{.error = STG_E_WRITEFAULT},
      [](uint64_t after, HRESULT hr) { EXPECT_EQ(hr, STG_E_WRITEFAULT) << after; });
  EXPECT_GT(writes, 2u);
}

TEST_F(UserNodeTest, AResetJoinsTheBuiltInGroupsOfItsType) {
  manager_->AddGroup(u"Administrators");
  manager_->AddGroup(u"Staff");
  manager_->AddGroup(u"Everyone");
  manager_->AddGroup(u"administrators");  // another name: letter case counts
  ZARACGroupObj* second = manager_->AddGroup(u"Administrators");
  struct Case {
    eResetType type;
    HRESULT answer;
    std::vector<std::string> joined;  // in the order reported to the manager
  } cases[] = {
      {ertDeleted, S_OK, {}},
      {ertAdmin, S_OK, {"Administrators", "Everyone", "Administrators"}},
      {ert_Admin, S_OK, {"Administrators"}},
      {ertEveryone, S_OK, {"Everyone"}},
      {static_cast<eResetType>(7), E_FAIL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ZARACUser* user = list_->Add(u"bob");
    log_.clear();
    EXPECT_EQ(user->Reset(c.type), c.answer);
    std::vector<std::string> expected{"record Reset " + std::to_string(c.type)};
    for (const std::string& name : c.joined) expected.push_back("manager UserAddedToGroup " + name);
    EXPECT_EQ(log_, expected);
    list_->Delete(Bstr(u"bob").Get());
  }
  // Both groups named like the administrators group are joined, each by its own GUID.
  ZARACUser* user = list_->Add(u"bob");
  ASSERT_EQ(user->Reset(ertAdmin), S_OK);
  const std::vector<uint8_t> saved = Saved(user);
  const std::vector<uint8_t> last_guid = Bytes().Guid(GroupGuid(second)).bytes;
  ASSERT_GE(saved.size(), 16u);
  EXPECT_EQ(std::vector<uint8_t>(saved.end() - 16, saved.end()), last_guid);
  // Memberships a user has stay.
  log_.clear();
  ASSERT_EQ(user->Reset(ertDeleted), S_OK);
  EXPECT_EQ(Saved(user), saved);
}

}  // namespace
}  // namespace user_node_test
