// The "Users" stream as the list reads and writes it: entries in list order, users found by the
// GUID that leads their entry, stale users deleted after a whole load, and damage that stops the
// load, marks the data set bad and deletes nobody; and with the extension's own users, a list
// loaded twice holding exactly the second stream's users but for the delete command's refusals.
#include <gtest/gtest.h>

#include "idl/zar_list_results.h"
#include "module/object_map.h"
#include "module/resource_strings.h"
#include "resources/ids.h"
#include "tests/users_groups/user_list_fixture.h"

namespace users_groups_test {
namespace {

GUID GuidOf(uint32_t n) { return GUID{n, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}}; }

// One entry as the node double writes it: leading GUID, name, the GUID again, groups.
group_list_test::Bytes& Entry(group_list_test::Bytes& bytes, const GUID& leading,
                              std::u16string_view name, const GUID& inner,
                              std::vector<GUID> groups = {}) {
  bytes.Guid(leading).Text(name).Guid(inner).U32(static_cast<uint32_t>(groups.size()));
  for (const GUID& group : groups) bytes.Guid(group);
  return bytes;
}

std::vector<uint8_t> UsersStream(const std::vector<std::pair<uint32_t, std::u16string>>& users,
                                 std::vector<GUID> groups = {}) {
  group_list_test::Bytes bytes;
  bytes.U32(static_cast<uint32_t>(users.size()));
  for (const auto& [n, name] : users) Entry(bytes, GuidOf(n), name, GuidOf(n), groups);
  return bytes.bytes;
}

class UserListStreamTest : public UserListTest {
 protected:
  HRESULT Load(const std::vector<uint8_t>& bytes) {
    return list_->LoadUsers(StreamOf(bytes).Get());
  }
  std::vector<uint8_t> Saved() {
    ComPtr<IStream> stream = StreamOf({});
    EXPECT_EQ(list_->SaveUsers(stream.Get()), S_OK);
    return group_list_test::BytesOf(stream.Get());
  }
};

TEST_F(UserListStreamTest, SavesWhatItLoadedByteForByte) {
  Attach();
  const GUID group = GuidOf(99);
  const auto bytes = UsersStream({{1, u"alice"}, {2, u"bob"}, {3, u"carol"}}, {group});
  ASSERT_EQ(Load(bytes), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"alice", "bob", "carol"}));
  EXPECT_EQ(Saved(), bytes);
  EXPECT_EQ(host_->Entries("SetBadFile"), std::vector<std::string>{});
}

TEST_F(UserListStreamTest, AUserIsFoundByItsGuidBeforeItsNodeReadsItsGroups) {
  Attach();
  std::vector<std::string> seen;
  UserNodeDouble::while_loading = [&](UserNodeDouble* node) {
    ComPtr<IZARACUserObj> found;
    seen.push_back(list_->FindUserByGuid(&node->record()->guid, found.GetAddressOf()) == S_OK
                       ? "found"
                       : "missing");
  };
  ASSERT_EQ(Load(UsersStream({{1, u"alice"}, {2, u"bob"}}, {GuidOf(99)})), S_OK);
  EXPECT_EQ(seen, (std::vector<std::string>{"found", "found"}));
  EXPECT_EQ(host_->Entries("joined"),
            (std::vector<std::string>{"joined, user found", "joined, user found"}));
}

TEST_F(UserListStreamTest, ALoadKeepsKnownUsersAndDeletesStaleOnesInListOrder) {
  Attach();
  ASSERT_EQ(Load(UsersStream({{1, u"alice"}, {2, u"bob"}, {3, u"carol"}, {4, u"dave"}})), S_OK);
  ComPtr<IZARACUserObj> alice_before;
  const GUID alice = GuidOf(1);
  ASSERT_EQ(list_->FindUserByGuid(&alice, alice_before.GetAddressOf()), S_OK);
  UserNodeDouble::log.clear();
  // Alice was renamed elsewhere; bob and dave were deleted; erin is new.
  ASSERT_EQ(Load(UsersStream({{3, u"carol"}, {1, u"alicia"}, {5, u"erin"}})), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"alicia", "carol", "erin"}));
  ComPtr<IZARACUserObj> alice_after;
  ASSERT_EQ(list_->FindUserByName(Bstr(u"ALICIA").Get(), alice_after.GetAddressOf()), S_OK);
  EXPECT_EQ(alice_after, alice_before);
  ComPtr<IZARACUserObj> old_name;
  EXPECT_EQ(list_->FindUserByName(Bstr(u"alice").Get(), old_name.GetAddressOf()), S_FALSE);
  EXPECT_EQ(UserNodeDouble::log, (std::vector<std::string>{"DeleteStale bob", "Shutdown bob",
                                                           "DeleteStale dave", "Shutdown dave"}));
  EXPECT_EQ(host_->Entries("audit"),
            (std::vector<std::string>{"audit User \"bob\" was deleted.",
                                      "audit User \"dave\" was deleted."}));
}

TEST_F(UserListStreamTest, DamageStopsTheLoadMarksTheDataSetAndDeletesNobody) {
  const auto whole = UsersStream({{1, u"alice"}, {2, u"bob"}});
  group_list_test::Bytes twice;
  twice.U32(2);
  Entry(twice, GuidOf(9), u"x", GuidOf(9));
  Entry(twice, GuidOf(9), u"y", GuidOf(9));
  group_list_test::Bytes unlike;
  unlike.U32(1);
  Entry(unlike, GuidOf(9), u"x", GuidOf(10));
  group_list_test::Bytes bad_string;
  bad_string.U32(1).Guid(GuidOf(7)).U32(3).U32(0);
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {{"a user GUID twice", twice.bytes},
                             {"a leading GUID unlike the record's", unlike.bytes},
                             {"a damaged string", bad_string.bytes}};
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    cases.push_back({"cut at " + std::to_string(cut),
                     std::vector<uint8_t>(whole.begin(), whole.begin() + cut)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Attach();
    ASSERT_EQ(Load(UsersStream({{7, u"old"}, {8, u"older"}})), S_OK);
    UserNodeDouble::log.clear();
    EXPECT_TRUE(FAILED(Load(c.bytes)));
    EXPECT_EQ(host_->Entries("SetBadFile"), std::vector<std::string>{"SetBadFile"});
    // Nobody deleted; a user made for the failing entry is dropped silently.
    for (const std::string& entry : UserNodeDouble::log) {
      EXPECT_EQ(entry.find("DeleteStale"), std::string::npos) << entry;
    }
    EXPECT_EQ(host_->Entries("audit"), std::vector<std::string>{});
    const std::vector<std::string> names = Names();
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "old");
    EXPECT_EQ(names[1], "older");
    EXPECT_LE(names.size(), 3u);
  }
}

TEST_F(UserListStreamTest, AFailedCreationOrSaveIsPassedUp) {
  Attach();
  ASSERT_EQ(Load(UsersStream({{1, u"alice"}, {2, u"bob"}})), S_OK);
  UserNodeDouble::failing_save = u"bob";
  ComPtr<IStream> stream = StreamOf({});
  EXPECT_EQ(list_->SaveUsers(stream.Get()), STG_E_WRITEFAULT);
  classes_.Remove(CLSID_ZARACUser);
  EXPECT_EQ(Load(UsersStream({{3, u"carol"}})), E_FAIL);
  EXPECT_EQ(Names(), (std::vector<std::string>{"alice", "bob"}));
}

TEST_F(UserListStreamTest, MoreThan1024UsersAreHeldAndFoundButNotListedInto1024) {
  Attach();
  std::vector<std::pair<uint32_t, std::u16string>> users;
  for (uint32_t i = 0; i < 1025; ++i) users.emplace_back(i + 1, Utf8ToUtf16("u" + std::to_string(i)));
  ASSERT_EQ(Load(UsersStream(users)), S_OK);
  LONG count = 0;
  EXPECT_EQ(list_->GetUserCount(&count), S_OK);
  EXPECT_EQ(count, 1025);
  ComPtr<IZARACUserObj> last;
  EXPECT_EQ(list_->FindUserByName(Bstr(u"U1024").Get(), last.GetAddressOf()), S_OK);
  ComPtr<IZARACUserObj> by_guid;
  const GUID last_guid = GuidOf(1025);
  EXPECT_EQ(list_->FindUserByGuid(&last_guid, by_guid.GetAddressOf()), S_OK);
  EXPECT_EQ(by_guid, last);
  std::vector<IZARACUserObj*> records(1024, nullptr);
  LONG actual = 0;
  EXPECT_EQ(list_->GetUserList(1024, &actual, records.data()), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(actual, 1025);
  EXPECT_EQ(records[0], nullptr);
  EXPECT_EQ(list_->GetUserList(0, &actual, nullptr), ZAR_E_ARRAY_FULL);
  // The limit of new users still holds.
  EXPECT_EQ(AddNamed(u"one_more"), ZAR_E_USER_LIMIT);
}

// The users and records of the extension itself in place of the doubles.
class RealUsersStreamTest : public UserListStreamTest {
 protected:
  void SetUp() override {
    UserListStreamTest::SetUp();
    for (const CLSID& clsid : {CLSID_ZARACUser, CLSID_ZARACUserObj}) {
      classes_.Replace(clsid, FindObjectMapEntry(clsid)->creator);
    }
  }

  // The stream of a list of its own holding just `names`, as the list saves it.
  std::vector<uint8_t> StreamOfUsers(const std::vector<std::u16string>& names) {
    ComPtr<ZARACUserList> other;
    EXPECT_EQ(ZARACUserList::CreateObject(&other), S_OK);
    EXPECT_EQ(other->Initialize(nullptr, nullptr, host_->extensions(), nullptr), S_OK);
    for (const std::u16string& name : names) {
      ComPtr<IUnknown> record;
      EXPECT_EQ(other->AddUserInternal(Bstr(name).Get(), Bstr(u"").Get(), nullptr, nullptr,
                                       record.GetAddressOf()),
                S_OK);
    }
    ComPtr<IStream> stream = StreamOf({});
    EXPECT_EQ(other->SaveUsers(stream.Get()), S_OK);
    other->Shutdown();
    return group_list_test::BytesOf(stream.Get());
  }
};

TEST_F(RealUsersStreamTest, AListLoadedTwiceHoldsExactlyTheSecondStreamsUsers) {
  for (const bool over_defaults : {false, true}) {
    SCOPED_TRACE(over_defaults ? "over the default users" : "over a load");
    TearDown();
    SetUp();
    Attach();
    if (over_defaults) {
      ASSERT_EQ(list_->CreateDefaultUsers(), S_OK);
    } else {
      // Another user of the name "carol" than the second stream's.
      ASSERT_EQ(Load(StreamOfUsers({u"bob", u"carol"})), S_OK);
    }
    const auto second = StreamOfUsers({u"carol", u"erin"});
    ASSERT_EQ(Load(second), S_OK);
    EXPECT_EQ(Names(), (std::vector<std::string>{"carol", "erin"}));
    // The name finds the second stream's carol, whose entry leads the stream after its count.
    GUID second_carol{};
    ASSERT_EQ(ReadGuid(StreamOf({second.begin() + 4, second.end()}).Get(), &second_carol), S_OK);
    ComPtr<IZARACUserObj> by_guid;
    ComPtr<IZARACUserObj> by_name;
    ASSERT_EQ(list_->FindUserByGuid(&second_carol, by_guid.GetAddressOf()), S_OK);
    ASSERT_EQ(list_->FindUserByName(Bstr(u"carol").Get(), by_name.GetAddressOf()), S_OK);
    EXPECT_EQ(by_name, by_guid);
    EXPECT_EQ(host_->Entries("SetBadFile"), std::vector<std::string>{});
    EXPECT_TRUE(presenter_.boxes().empty());
  }
}

// A stale user is deleted with the refusals of the delete command: the logged-in user outlives
// a stream without her, and says so.
TEST_F(RealUsersStreamTest, TheLoggedInUserOutlivesAStreamWithoutHer) {
  Attach();
  ASSERT_EQ(Load(StreamOfUsers({u"alice", u"bob"})), S_OK);
  ASSERT_EQ(Load(StreamOfUsers({u"carol"})), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"alice", "carol"}));
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, LoadResourceString(IDS_LOGGED_IN_USER_DELETE_REFUSED));
}

}  // namespace
}  // namespace users_groups_test
