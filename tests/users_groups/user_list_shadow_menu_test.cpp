// The Users node's own commands: the add menu built from the data set's users (sorted by bytes,
// members disabled, "_Administrator" never offered, none while nobody holds the data set), the
// add command with its selection and audit entry, the help topics by the parent group, and a
// deletion of a user that reaches every group while their members are walked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/automation/utf.h"
#include "tests/users_groups/user_list_shadow_fixture.h"
#include "users_groups/user_list_shadow.h"

namespace {

using namespace user_list_shadow_test;
using users_groups_test::Items;
using users_groups_test::kHelp;

constexpr LONG kNoUser = 51300;
constexpr LONG kFirstUser = 51301;

class UserListShadowMenuTest : public UserListShadowTest {
 protected:
  // Right-clicks the group's Users node and hands the menu to `chooser`, which answers the
  // command picked; false when no menu was shown.
  bool RightClickUsers(ZARACGroup* group, const std::function<LONG(HMENU)>& chooser) {
    bool shown = false;
    navigator()->SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) {
      shown = true;
      return chooser(menu);
    });
    EXPECT_EQ(navigator()->RightClick(UsersNodeId(group), 0, 0), S_OK);
    navigator()->SetMenuChooser(nullptr);
    return shown;
  }
  // The add items of the last menu, "id name", and whether each was enabled, asked through the
  // navigator while the menu was open.
  struct AddMenu {
    std::vector<std::string> outer;
    std::vector<std::string> items;
    std::vector<bool> enabled;
  };
  AddMenu OpenAddMenu(ZARACGroup* group, LONG chosen = 0) {
    AddMenu read;
    RightClickUsers(group, [&](HMENU menu) {
      read.outer = Items(menu);
      HMENU users = GetSubMenu(menu, 0);
      read.items = Items(users);
      for (int i = 0; i < GetMenuItemCount(users); ++i) {
        read.enabled.push_back(
            users_groups_test::Enabled(navigator(), UsersNodeId(group), GetMenuItemID(users, i)));
      }
      return chosen;
    });
    return read;
  }
  ComPtr<IZARCommand> UsersCommands(ZARACGroup* group) {
    return NodeAt<IZARCommand>(UsersNodeId(group));
  }
};

// More users than the menu holds: the first 1,024 the list hands out are offered ("_Administrator"
// among them, though never shown), sorted.
TEST_F(UserListShadowMenuTest, PastTheMenusLimitTheFirstUsersOfTheListAreOffered) {
  AddUser(u"_Administrator");
  for (int i = 1; i <= 1100; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "u%04d", i);
    AddUser(Utf8ToUtf16(name).c_str());
  }
  ZARACGroup* staff = AddGroup(u"Staff");
  Show(staff);
  const AddMenu menu = OpenAddMenu(staff);
  ASSERT_EQ(menu.items.size(), 1023u);
  EXPECT_EQ(menu.items.front(), "51301 u0001");
  EXPECT_EQ(menu.items.back(), "52323 u1023");
}

// Upper-case names sort before lower-case ones; a member stays in the menu, disabled; the
// chosen user becomes a member, is selected, and the addition is audited after the manager
// heard of it.
TEST_F(UserListShadowMenuTest, TheAddMenuOffersEveryOtherUserByBytesAndAddsTheChosenOne) {
  for (const char16_t* name : {u"bob", u"Carol", u"_Administrator", u"alice", u"Zed", u"dave"}) {
    AddUser(name);
  }
  ZARACGroup* staff = AddGroup(u"Staff");
  Join(staff, host_->users[3].Get());  // alice
  Show(staff);
  Log();

  const AddMenu menu = OpenAddMenu(staff, kFirstUser + 3);  // bob
  EXPECT_EQ(menu.outer, std::vector<std::string>{"popup Add User"});
  EXPECT_EQ(menu.items, (std::vector<std::string>{"51301 Carol", "51302 Zed", "51303 alice",
                                                  "51304 bob", "51305 dave"}));
  EXPECT_EQ(menu.enabled, (std::vector<bool>{true, true, false, true, true}));
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "manager: bob joined Staff",
                       "audit User \"bob\" was added to group \"Staff\"."}));
  EXPECT_EQ(Shown(staff), (std::vector<std::u16string>{u"alice", u"bob"}));
  EXPECT_EQ(navigator()->selected(), MemberId(staff, u"bob"));

  // Sent straight to the node, an entry whose user is a member adds nothing; neither does a
  // command past the entries, which the node does not claim.
  ComPtr<IZARCommand> users = UsersCommands(staff);
  for (LONG command : {kFirstUser + 2, kFirstUser + 3, kFirstUser + 5}) {
    EXPECT_EQ(users->OnCommand(command), S_FALSE) << command;
  }
  ComPtr<IUnknown> state;
  EXPECT_EQ(users->OnUpdateCommandUI(kFirstUser + 5, state.GetAddressOf()), S_FALSE);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Members(staff), (std::vector<std::string>{"alice", "bob"}));

  // The menu's entries hold their users: one the list let go of since is still added.
  host_->users.pop_back();
  EXPECT_EQ(users->OnCommand(kFirstUser + 4), S_OK);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "manager: (unknown) joined Staff",
                       "audit User \"dave\" was added to group \"Staff\"."}));
  EXPECT_EQ(Members(staff), (std::vector<std::string>{"alice", "bob", "dave"}));
}

// A member renamed since the menu was built is found by identity: no second member.
TEST_F(UserListShadowMenuTest, AMemberRenamedSinceTheMenuIsNotAddedAgain) {
  IZARACUserObj* bob = AddUser(u"bob");
  ZARACGroup* staff = AddGroup(u"Staff");
  Show(staff);
  OpenAddMenu(staff);
  Join(staff, bob);
  ASSERT_EQ(bob->put_Name(Bstr(u"robert").Get()), S_OK);
  Log();
  EXPECT_EQ(UsersCommands(staff)->OnCommand(kFirstUser), S_FALSE);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Members(staff), std::vector<std::string>{"robert"});
}

// With nobody but "_Administrator" the menu says so, with an item that is never enabled and
// does nothing when sent; the placeholder has its text, the add items none.
TEST_F(UserListShadowMenuTest, WithoutOtherUsersTheMenuHoldsOneDisabledItem) {
  AddUser(u"_Administrator");
  ZARACGroup* staff = AddGroup(u"Staff");
  Show(staff);
  const AddMenu menu = OpenAddMenu(staff);
  EXPECT_EQ(menu.items, std::vector<std::string>{"51300 (no users)"});
  EXPECT_EQ(menu.enabled, std::vector<bool>{false});
  ComPtr<IZARCommand> users = UsersCommands(staff);
  EXPECT_EQ(users->OnCommand(kNoUser), S_FALSE);
  EXPECT_EQ(users->OnCommand(kFirstUser), S_FALSE);

  struct Case {
    LONG command;
    HRESULT expected;
    const char* text;
  } cases[] = {{kNoUser, S_OK, "(none)"},
               {51210, S_OK, "New Group"},
               {kFirstUser, S_FALSE, "(null)"},
               {kHelp, S_FALSE, "(null)"}};
  for (const Case& c : cases) {
    Bstr text;
    EXPECT_EQ(users->OnGetCommandText(c.command, text.Out()), c.expected) << c.command;
    EXPECT_EQ(user_node_test::Text(text.Get()), c.text) << c.command;
  }
}

// Not checked out: no menu at all. Checked out by another user: the menu, every item disabled.
// Checked out here without the right to edit: the same.
TEST_F(UserListShadowMenuTest, TheMenuFollowsTheCheckOutStateAndTheRightToEdit) {
  AddUser(u"bob");
  ZARACGroup* staff = AddGroup(u"Staff");
  Show(staff);
  host_->check_out = 0;  // nobody holds the data set
  EXPECT_FALSE(RightClickUsers(staff, [](HMENU) { return 0; }));

  host_->check_out = 2;  // another user
  EXPECT_EQ(OpenAddMenu(staff).enabled, std::vector<bool>{false});
  host_->check_out = kCheckOutByCurrentUser;
  host_->may_edit = false;
  EXPECT_EQ(OpenAddMenu(staff).enabled, std::vector<bool>{false});
  Log();
  EXPECT_EQ(UsersCommands(staff)->OnCommand(kFirstUser), S_FALSE);
  EXPECT_TRUE(Log().empty());
  host_->may_edit = true;
  EXPECT_EQ(OpenAddMenu(staff).enabled, std::vector<bool>{true});
}

// The companion topic follows the parent group (group names match exactly); the help command
// always shows the same topic. The inspector is emptied.
TEST_F(UserListShadowMenuTest, HelpFollowsTheParentGroupInRowOrder) {
  struct Case {
    ZARACGroup* group;
    LONG companion;
  } cases[] = {
      {AddGroup(nullptr, ertAdmin), 3480},
      {AddGroup(nullptr, ertEveryone), 3470},
      {AddGroup(u"administrators"), 3220},
      {AddGroup(u"Staff"), 3220},
  };
  for (const Case& c : cases) {
    Show(c.group);
    const LONG users = UsersNodeId(c.group);
    ASSERT_EQ(navigator()->Click(users), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VEDUZar.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, c.companion);
    EXPECT_EQ(framework_->inspector()->object_count(), 0u);
    EXPECT_EQ(UsersCommands(c.group)->OnCommand(kHelp), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VIZor.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, 3220);
  }
}

TEST_F(UserListShadowMenuTest, WithoutAParentGroupSelectionFailsAndShowsNoHelp) {
  ComPtr<ZARACUserListShadow> users;
  ASSERT_EQ(ZARACUserListShadow::CreateObject(&users), S_OK);
  ASSERT_EQ(users->Initialize(kWindow, framework_->sink(), host_->extensions(), nullptr), S_OK);
  const size_t shown = framework_->help()->requests().size();
  EXPECT_EQ(users->OnSelect(0), E_FAIL);
  EXPECT_EQ(framework_->help()->requests().size(), shown);
  EXPECT_EQ(users->Shutdown(), S_OK);
}

// A deleted user's member takes itself out of the list its Users node is walking; the members
// after it are still told, and every group writes its own entry.
TEST_F(UserListShadowMenuTest, ADeletedUserInTheMiddleOfEveryGroupLeavesEachOnce) {
  IZARACUserObj* anna = AddUser(u"anna");
  IZARACUserObj* bob = AddUser(u"bob");
  IZARACUserObj* carl = AddUser(u"carl");
  ZARACGroup* groups[] = {AddGroup(u"Staff"), AddGroup(u"Ops"), AddGroup(u"Dev")};
  for (ZARACGroup* group : groups) {
    for (IZARACUserObj* user : {anna, bob, carl}) Join(group, user);
  }
  Show(groups[0]);
  Log();
  const GUID guid = GuidOf(bob);
  EXPECT_EQ(host_->ObjectDeleted(&guid), S_OK);
  EXPECT_EQ(Log(), (std::vector<std::string>{
                       "audit User \"bob\" was removed from group \"Staff\".",
                       "audit User \"bob\" was removed from group \"Ops\".",
                       "audit User \"bob\" was removed from group \"Dev\"."}));
  for (ZARACGroup* group : groups) {
    EXPECT_EQ(Members(group), (std::vector<std::string>{"anna", "carl"}));
  }
  EXPECT_EQ(Shown(groups[0]), (std::vector<std::u16string>{u"anna", u"carl"}));
}

}  // namespace
