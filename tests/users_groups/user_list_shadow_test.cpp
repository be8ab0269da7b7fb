// The Users node below a group and its members: members arrive only through membership notices
// (once per user), leave through the sink, the remove command or the user's deletion (audited
// per group), and answer the group's membership questions; all in the host's real navigator,
// under real group nodes.
#include <gtest/gtest.h>

#include "tests/users_groups/user_list_shadow_fixture.h"

namespace {

using namespace user_list_shadow_test;

// The notice comes again while the user's side loads, and once more back from the manager after
// the node announced the member: the user is shown once and the manager told once.
TEST_F(UserListShadowTest, AUserIsAMemberOnceWhateverTheNumberOfNotices) {
  ZARACGroup* staff = AddGroup(u"Staff");
  IZARACUserObj* bob = AddUser(u"bob");
  IZARACUserObj* alice = AddUser(u"alice");
  Log();
  Join(staff, bob);
  Join(staff, alice);
  Join(staff, bob);
  Join(staff, alice);
  EXPECT_EQ(Log(), (std::vector<std::string>{"manager: bob joined Staff",
                                             "manager: alice joined Staff"}));
  EXPECT_EQ(Members(staff), (std::vector<std::string>{"bob", "alice"}));
  // Members that came before the group was shown come with it, sorted by the navigator.
  Show(staff);
  EXPECT_EQ(Shown(staff), (std::vector<std::u16string>{u"alice", u"bob"}));
  // One that comes later is shown at once, and still once.
  IZARACUserObj* carol = AddUser(u"carol");
  Join(staff, carol);
  Join(staff, carol);
  EXPECT_EQ(Shown(staff), (std::vector<std::u16string>{u"alice", u"bob", u"carol"}));
  EXPECT_EQ(Members(staff), (std::vector<std::string>{"bob", "alice", "carol"}));
}

// A user the manager's look-up does not find, and a notice without a user, add nobody.
TEST_F(UserListShadowTest, AnUnknownUserIsNoMember) {
  ZARACGroup* staff = AddGroup(u"Staff");
  ComPtr<IZARACUserObj> ghost = MakeUserRecord(u"ghost");
  Join(staff, ghost.Get());
  GUID group = GuidOf(staff);
  EXPECT_EQ(staff->UserAddedToGroup(&group, nullptr), S_OK);
  EXPECT_TRUE(Members(staff).empty());
  EXPECT_EQ(staff->IsUserInGroup(Bstr(u"ghost").Get()), S_FALSE);
}

TEST_F(UserListShadowTest, TheBuiltInAdministratorIsAMemberButNeverShown) {
  ZARACGroup* admins = AddGroup(nullptr, ertAdmin);
  Join(admins, AddUser(u"_Administrator"));
  Join(admins, AddUser(u"Administrator"));
  Show(admins);
  EXPECT_EQ(Shown(admins), std::vector<std::u16string>{u"Administrator"});
  EXPECT_EQ(Members(admins), (std::vector<std::string>{"_Administrator", "Administrator"}));
  EXPECT_EQ(admins->IsUserInGroup(Bstr(u"_administrator").Get()), S_OK);
  // Taking the group out of the navigator and adding it again shows the same.
  EXPECT_EQ(admins->RemoveFromNavigator(), S_OK);
  Show(admins);
  EXPECT_EQ(Shown(admins), std::vector<std::u16string>{u"Administrator"});
}

TEST_F(UserListShadowTest, MembershipQueriesFoldAsciiLetterCaseAndMatchNoEmptyName) {
  ZARACGroup* staff = AddGroup(u"Staff");
  Join(staff, AddUser(u"Alice"));
  Join(staff, AddUser(nullptr));  // a record read with no name
  struct Case {
    const char16_t* name;  // null: a null BSTR
    HRESULT expected;
  } cases[] = {
      {nullptr, S_FALSE}, {u"", S_FALSE},      {u"alice", S_OK},
      {u"ALICE", S_OK},   {u"Alice ", S_FALSE}, {u"bob", S_FALSE},
  };
  for (const Case& c : cases) {
    Bstr name = c.name != nullptr ? Bstr(c.name) : Bstr();
    EXPECT_EQ(staff->IsUserInGroup(name.Get()), c.expected)
        << (c.name ? Utf8FromBstr(name.Get()) : "(null)");
  }
}

TEST_F(UserListShadowTest, TheMemberListAnswersWholeOrNotAtAll) {
  ZARACGroup* staff = AddGroup(u"Staff");
  LONG size = -1;
  EXPECT_EQ(staff->GetUsersInGroup(0, &size, nullptr), S_OK);
  EXPECT_EQ(size, 0);
  Join(staff, AddUser(u"bob"));
  Join(staff, AddUser(u"alice"));
  IZARACUserObj* sentinel = reinterpret_cast<IZARACUserObj*>(0x1);
  std::vector<IZARACUserObj*> records(3, sentinel);
  EXPECT_EQ(staff->GetUsersInGroup(1, &size, records.data()), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(records, std::vector<IZARACUserObj*>(3, sentinel));
  EXPECT_EQ(staff->GetUsersInGroup(0, &size, nullptr), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(staff->GetUsersInGroup(3, &size, records.data()), S_OK);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(records[0], host_->users[0].Get());
  EXPECT_EQ(records[1], host_->users[1].Get());
  EXPECT_EQ(records[2], sentinel);
  records[0]->Release();
  records[1]->Release();
  EXPECT_EQ(staff->GetUsersInGroup(2, nullptr, records.data()), E_POINTER);
  EXPECT_EQ(staff->GetUsersInGroup(2, &size, nullptr), E_POINTER);
}

// The remove command: audited, the member gone from the navigator and the group, the user's
// side told through the manager; the notice the manager passes back finds no member.
TEST_F(UserListShadowTest, RemovingAMemberWorksEndToEnd) {
  ZARACGroup* staff = ShownStaffWithAliceAndBob();
  IZARACUserObj* alice = host_->users[0].Get();
  const LONG id = MemberId(staff, u"alice");
  ASSERT_TRUE(RemoveEnabled(id));
  Log();
  ComPtr<IZARCommand> member = NodeAt<IZARCommand>(id);
  EXPECT_EQ(member->OnCommand(kDelete), S_OK);
  EXPECT_EQ(Log(), (std::vector<std::string>{"audit User \"alice\" was removed from group "
                                             "\"Staff\".",
                                             "manager: alice left Staff"}));
  EXPECT_EQ(Shown(staff), std::vector<std::u16string>{u"bob"});
  EXPECT_EQ(Members(staff), std::vector<std::string>{"bob"});
  EXPECT_FALSE(navigator()->Find(id).has_value());
  // The removed member answers no more for the user.
  ComPtr<IZARACUserShadow_Priv> removed;
  ASSERT_EQ(ComQuery(member.Get(), &removed), S_OK);
  ComPtr<IZARACUserObj> record;
  EXPECT_EQ(removed->GetUserObject(record.GetAddressOf()), E_FAIL);
  EXPECT_EQ(member->OnCommand(kDelete), S_FALSE);
  // She may join again.
  Join(staff, alice);
  EXPECT_EQ(Shown(staff), (std::vector<std::u16string>{u"alice", u"bob"}));
}

TEST_F(UserListShadowTest, TheSinkDeletesByExactNameWithAnAuditEntry) {
  ZARACGroup* staff = AddGroup(u"Staff");
  Join(staff, AddUser(u"alice"));
  Show(staff);
  ComPtr<IZARACUserListShadowSink> sink = NodeAt<IZARACUserListShadowSink>(UsersNodeId(staff));
  Log();
  EXPECT_EQ(sink->Delete(Bstr(u"ALICE").Get()), E_FAIL);
  EXPECT_EQ(sink->Delete(nullptr), E_FAIL);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(sink->Delete(Bstr(u"alice").Get()), S_OK);
  EXPECT_EQ(Log(), std::vector<std::string>{"audit User \"alice\" was removed from group "
                                            "\"Staff\"."});
  EXPECT_TRUE(Shown(staff).empty());
  ComPtr<IZARACGroupObj> group;
  EXPECT_EQ(sink->GetParentGroupObj(group.GetAddressOf()), S_OK);
  EXPECT_EQ(NameOf(group.Get()), "Staff");
}

// A membership the user's side drops leaves without an audit entry of its own.
TEST_F(UserListShadowTest, ARemovalNoticeDropsTheMemberQuietly) {
  ZARACGroup* staff = AddGroup(u"Staff");
  IZARACUserObj* alice = AddUser(u"alice");
  Join(staff, alice);
  Show(staff);
  Log();
  Leave(staff, alice);
  Leave(staff, alice);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(Shown(staff).empty());
  EXPECT_TRUE(Members(staff).empty());
}

// Nobody leaves the everyone group; the built-in administrator never leaves the administrators
// group; elsewhere the edit test decides, and a disabled command does nothing when run.
TEST_F(UserListShadowTest, RemovalIsOfferedAsTheGroupAndTheUserAllow) {
  ZARACGroup* admins = AddGroup(nullptr, ertAdmin);
  ZARACGroup* everyone = AddGroup(nullptr, ertEveryone);
  ZARACGroup* staff = AddGroup(u"Staff");
  IZARACUserObj* admin = AddUser(u"administrator");
  IZARACUserObj* alice = AddUser(u"alice");
  for (ZARACGroup* group : {admins, everyone, staff}) {
    Join(group, admin);
    Join(group, alice);
    Show(group);
  }
  EXPECT_FALSE(RemoveEnabled(MemberId(admins, u"administrator")));
  EXPECT_TRUE(RemoveEnabled(MemberId(admins, u"alice")));
  EXPECT_FALSE(RemoveEnabled(MemberId(everyone, u"alice")));
  EXPECT_TRUE(RemoveEnabled(MemberId(staff, u"administrator")));
  EXPECT_EQ(NodeAt<IZARCommand>(MemberId(everyone, u"alice"))->OnCommand(kDelete), S_FALSE);

  for (ZARACGroup* group : {admins, everyone, staff}) group->RefreshNodes(0);
  EXPECT_FALSE(RemoveEnabled(MemberId(staff, u"alice")));
  Log();
  EXPECT_EQ(NodeAt<IZARCommand>(MemberId(staff, u"alice"))->OnCommand(kDelete), S_FALSE);
  EXPECT_TRUE(Log().empty());
  for (ZARACGroup* group : {admins, everyone, staff}) group->RefreshNodes(1);
  host_->may_edit = false;
  EXPECT_FALSE(RemoveEnabled(MemberId(staff, u"alice")));
}

// A deleted user leaves every group she was in, with one audit entry per group; other members
// and other groups stay.
TEST_F(UserListShadowTest, ADeletedUserLeavesEachGroupWithOneAuditEntryPerGroup) {
  ZARACGroup* staff = AddGroup(u"Staff");
  ZARACGroup* ops = AddGroup(u"Ops");
  ZARACGroup* dev = AddGroup(u"Dev");
  IZARACUserObj* alice = AddUser(u"alice");
  IZARACUserObj* bob = AddUser(u"bob");
  Join(staff, alice);
  Join(staff, bob);
  Join(ops, alice);
  Join(dev, bob);
  Show(staff);
  Log();
  const GUID guid = GuidOf(alice);
  EXPECT_EQ(host_->ObjectDeleted(&guid), S_OK);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "audit User \"alice\" was removed from group \"Staff\".",
                       "audit User \"alice\" was removed from group \"Ops\"."}));
  EXPECT_EQ(Members(staff), std::vector<std::string>{"bob"});
  EXPECT_TRUE(Members(ops).empty());
  EXPECT_EQ(Members(dev), std::vector<std::string>{"bob"});
  EXPECT_EQ(Shown(staff), std::vector<std::u16string>{u"bob"});
  EXPECT_EQ(host_->ObjectDeleted(&guid), S_OK);
  EXPECT_TRUE(Log().empty());
}

// A member answers for its own user's record: 1, and 17 for a new name, which redraws its label
// and lets the Users node (which answers S_OK) sort its members again at the next expansion.
TEST_F(UserListShadowTest, ARenamedMemberIsRedrawnAndResortedAtTheNextExpansion) {
  ZARACGroup* staff = ShownStaffWithAliceAndBob();
  IZARACUserObj* alice = host_->users[0].Get();
  const LONG users = UsersNodeId(staff);
  const LONG member = MemberId(staff, u"alice");
  ComPtr<IGdxExtPropNotify> member_notify = NodeAt<IGdxExtPropNotify>(member);
  ComPtr<IGdxExtPropNotify> users_notify = NodeAt<IGdxExtPropNotify>(users);
  GUID guid = GuidOf(alice);
  GUID other = GuidOf(host_->users[1].Get());
  struct Case {
    GUID* object;
    LONG property;
    HRESULT expected;
  } cases[] = {{&guid, 5, 1}, {&other, 3, 0}, {nullptr, 3, 0}, {&guid, 3, 17}};
  for (const Case& c : cases) {
    EXPECT_EQ(member_notify->PropChanged(c.object, c.property), c.expected) << c.property;
  }
  EXPECT_EQ(navigator()->refreshes().back(), (std::pair<LONG, LONG>{member, 4096}));

  ASSERT_EQ(alice->put_Name(Bstr(u"zoe").Get()), S_OK);
  EXPECT_EQ(users_notify->PropChanged(&guid, 3), S_OK);
  navigator()->RefreshAll();
  EXPECT_EQ(Shown(staff), (std::vector<std::u16string>{u"zoe", u"bob"}));
  ASSERT_EQ(navigator()->Expand(users), S_OK);
  EXPECT_EQ(Shown(staff), (std::vector<std::u16string>{u"bob", u"zoe"}));
  // Once sorted, an expansion leaves the members as they are.
  const LONG bob = MemberId(staff, u"bob");
  ASSERT_EQ(navigator()->Expand(users), S_OK);
  EXPECT_EQ(MemberId(staff, u"bob"), bob);
}

// A group shut down with members lets every member and record go (the test executable fails
// on objects still alive).
TEST_F(UserListShadowTest, ShutDownReleasesTheMembers) {
  ZARACGroup* staff = AddGroup(u"Staff");
  Join(staff, AddUser(u"alice"));
  Show(staff);
  const LONG member = MemberId(staff, u"alice");
  EXPECT_EQ(staff->RemoveFromNavigator(), S_OK);
  EXPECT_FALSE(navigator()->Find(member).has_value());
  EXPECT_EQ(staff->Shutdown(), S_OK);
  EXPECT_EQ(staff->IsUserInGroup(Bstr(u"alice").Get()), S_FALSE);
}

}  // namespace
