// A member below a group's Users node as the navigator drives it: the removal's enabling, which
// the command obeys when sent straight to the node; renaming in place, which renames the user;
// its other commands and their texts; and the help topics in the order of their rules.
#include <gtest/gtest.h>

#include "tests/users_groups/user_list_shadow_fixture.h"

namespace {

using namespace user_list_shadow_test;
using users_groups_test::kHelp;
using users_groups_test::kMemberNone;
using users_groups_test::kProperties;
using users_groups_test::kRename;
using user_node_test::UserObjDouble;

class UserShadowTest : public UserListShadowTest {
 protected:
  void TearDown() override {
    UserObjDouble::put_name_answer = S_OK;
    UserListShadowTest::TearDown();
  }
  // A group (named, or a built-in one) with the one member `user`, shown; the member's node id.
  LONG MemberIn(const char16_t* group_name, eResetType preset, const char16_t* user) {
    ZARACGroup* group = AddGroup(group_name, preset);
    Join(group, AddUser(user));
    Show(group);
    return MemberId(group, user);
  }
  // Each case of a table starts without groups: a built-in group made for an earlier case
  // would share the GUID of its kind and hear the later case's notices.
  void DropGroups() {
    for (const auto& group : host_->groups) group->Shutdown();
    host_->groups.clear();
  }
  bool IsEnabled(LONG member, LONG command) {
    return users_groups_test::Enabled(navigator(), member, command);
  }
};

// The removal's enabling; a disabled removal sent straight to the node does nothing either.
TEST_F(UserShadowTest, RemovalIsEnabledAsTheTableSaysAndTheCommandObeysIt) {
  struct Case {
    const char16_t* group;  // null: the built-in group of `preset`
    eResetType preset;
    const char16_t* user;
    LONG check_out;
    bool may_edit;
    bool enabled;
  } cases[] = {
      {nullptr, ertEveryone, u"bob", kCheckOutByCurrentUser, true, false},
      {nullptr, ertEveryone, u"Administrator", kCheckOutByCurrentUser, true, false},
      {nullptr, ertAdmin, u"Administrator", kCheckOutByCurrentUser, true, false},
      {nullptr, ertAdmin, u"ADMINISTRATOR", kCheckOutByCurrentUser, true, false},
      {nullptr, ertAdmin, u"bob", kCheckOutByCurrentUser, true, true},
      {nullptr, ertAdmin, u"bob", kCheckOutByCurrentUser, false, false},
      {u"administrators", ertDeleted, u"Administrator", kCheckOutByCurrentUser, true, true},
      {u"Staff", ertDeleted, u"Administrator", kCheckOutByCurrentUser, true, true},
      {u"Staff", ertDeleted, u"bob", 0, true, false},
      {u"Staff", ertDeleted, u"bob", 2, true, false},
      {u"Staff", ertDeleted, u"bob", kCheckOutByCurrentUser, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromBstr(Bstr(c.group ? c.group : u"(built-in)").Get()) + " " +
                 Utf8FromBstr(Bstr(c.user).Get()) + " " + std::to_string(c.check_out) +
                 (c.may_edit ? " may edit" : " may not edit"));
    DropGroups();
    host_->check_out = c.check_out;
    host_->may_edit = c.may_edit;
    const LONG member = MemberIn(c.group, c.preset, c.user);
    ZARACGroup* group = host_->groups.back().Get();
    EXPECT_EQ(IsEnabled(member, users_groups_test::kDelete), c.enabled);
    Log();
    EXPECT_EQ(NodeAt<IZARCommand>(member)->OnCommand(users_groups_test::kDelete),
              c.enabled ? S_OK : S_FALSE);
    EXPECT_EQ(Log().size(), c.enabled ? 2u : 0u);  // the audit entry and the manager's notice
    EXPECT_EQ(Members(group).size(), c.enabled ? 0u : 1u);
    EXPECT_EQ(navigator()->Find(member).has_value(), !c.enabled);
  }
}

// Renaming in place renames the user's own record; the built-in users keep their names, and
// so does the reserved one, whose rename command is offered all the same.
TEST_F(UserShadowTest, RenamingInPlaceRenamesTheUserUnlessTheNameIsKept) {
  struct Case {
    const char16_t* user;
    bool rename_enabled;
    LONG allow;
  } cases[] = {{u"bob", true, 1},
               {u"administrator", false, 0},
               {u"EVERYONE", false, 0},
               {u"system", true, 0}};
  navigator()->SetLabelEditor([](LONG) { return std::u16string(u"renamed"); });
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8FromBstr(Bstr(c.user).Get()));
    const LONG member = MemberIn(u"Staff", ertDeleted, c.user);
    IZARACUserObj* user = host_->users.back().Get();
    ComPtr<IZARNavigatorLabelEdit> edit = NodeAt<IZARNavigatorLabelEdit>(member);
    EXPECT_EQ(IsEnabled(member, kRename), c.rename_enabled);
    LONG allow = -1;
    EXPECT_EQ(edit->CanEditLabel(member, &allow), S_OK);
    EXPECT_EQ(allow, c.allow);
    EXPECT_EQ(NodeAt<IZARCommand>(member)->OnCommand(kRename), c.rename_enabled ? S_OK : S_FALSE);
    EXPECT_EQ(NameOf(user), c.allow == 1 ? "renamed" : Utf8FromBstr(Bstr(c.user).Get()));
  }

  // The record's refusal is the edit's; without the check-out nobody starts editing.
  const LONG member = MemberIn(u"Ops", ertDeleted, u"carol");
  ComPtr<IZARNavigatorLabelEdit> edit = NodeAt<IZARNavigatorLabelEdit>(member);
  UserObjDouble::put_name_answer = S_FALSE;
  LONG accepted = -1;
  EXPECT_EQ(edit->OnLabelEdited(member, Bstr(u"dave").Get(), &accepted), S_OK);
  EXPECT_EQ(accepted, 0);
  UserObjDouble::put_name_answer = S_OK;
  EXPECT_EQ(edit->OnLabelEdited(member, Bstr(u"dave").Get(), &accepted), S_OK);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(NameOf(host_->users.back().Get()), "dave");
  host_->groups.back()->RefreshNodes(0);
  LONG allow = -1;
  EXPECT_EQ(edit->CanEditLabel(member, &allow), E_FAIL);
  EXPECT_FALSE(IsEnabled(member, kRename));
}

TEST_F(UserShadowTest, TheOtherCommandsAndTheTexts) {
  const LONG member = MemberIn(u"Staff", ertDeleted, u"bob");
  ComPtr<IZARCommand> commands = NodeAt<IZARCommand>(member);
  host_->groups.back()->RefreshNodes(0);
  for (LONG command : {kProperties, kHelp, kMemberNone}) {
    EXPECT_TRUE(IsEnabled(member, command)) << command;
    EXPECT_EQ(commands->OnCommand(command), S_OK) << command;
  }
  EXPECT_EQ(commands->OnCommand(51220), S_FALSE);
  struct Case {
    LONG command;
    const char* text;  // "(null)": none
  } cases[] = {{49223, "Delete"},     {kRename, "Rename"}, {kProperties, "Properties"},
               {51220, "New User"},   {kHelp, "(null)"},   {kMemberNone, "(null)"}};
  for (const Case& c : cases) {
    Bstr text;
    commands->OnGetCommandText(c.command, text.Out());
    EXPECT_EQ(user_node_test::Text(text.Get()), c.text) << c.command;
  }
}

// The rules are tried in their order: the user's name before the group's, so the built-in
// administrator in the everyone group has the administrator's topics. Group names match
// exactly.
TEST_F(UserShadowTest, HelpFollowsTheUserAndThenTheGroupInRowOrder) {
  struct Case {
    const char16_t* group;
    eResetType preset;
    const char16_t* user;
    LONG companion, command;
  } cases[] = {
      {nullptr, ertEveryone, u"administrator", 3430, 3420},
      {nullptr, ertAdmin, u"Everyone", 3440, 3450},
      {nullptr, ertAdmin, u"bob", 3420, 3400},
      {nullptr, ertEveryone, u"bob", 3410, 3400},
      {u"everyone", ertDeleted, u"bob", 3250, 3400},
      {u"Staff", ertDeleted, u"bob", 3250, 3400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.companion) + " " + Utf8FromBstr(Bstr(c.user).Get()));
    DropGroups();
    const LONG member = MemberIn(c.group, c.preset, c.user);
    const int selections = framework_->tool_manager()->selection_changes();
    ASSERT_EQ(navigator()->Click(member), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VEDUZar.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, c.companion);
    EXPECT_EQ(framework_->tool_manager()->selection_changes(), selections + 1);
    EXPECT_EQ(framework_->inspector()->object_count(), 1u);
    EXPECT_EQ(NodeAt<IZARCommand>(member)->OnCommand(kHelp), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VIZor.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, c.command);
  }
}

// The inspector's property help, by the user record's dispatch id; the Windows account's two
// properties have topics here too.
TEST_F(UserShadowTest, PropertyHelpMapsTheRecordsDispatchIds) {
  const LONG member = MemberIn(u"Staff", ertDeleted, u"bob");
  ComPtr<IZARDispatchNotify> notify = NodeAt<IZARDispatchNotify>(member);
  const std::pair<DISPID, LONG> cases[] = {{3, 3014},  {4, 3013},  {5, 3012},  {6, 3016},
                                           {7, 3011},  {8, 3010},  {9, 3017},  {10, 3009},
                                           {11, 3008}, {12, 3006}, {13, 3005}, {14, 3007},
                                           {15, 15},   {16, 3015}, {22, 3018}, {23, 3019},
                                           {24, 24}};
  for (const auto& [id, topic] : cases) {
    EXPECT_EQ(notify->UpdateContextIdInfo(nullptr, id), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VEDUZar.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, topic) << id;
  }
}

}  // namespace
