// A membership node below a user: when its remove and rename commands are enabled, the removal
// with its audit entry and without a question, and renames that reach the group itself.
#include <gtest/gtest.h>

#include "tests/users_groups/node_commands.h"
#include "tests/users_groups/user_node_fixture.h"

namespace user_node_test {
namespace {

using namespace users_groups_test;

// The administrator keeps the administrators group; nobody leaves the everyone group; other
// memberships follow the edit test. Group names count with their letter case.
TEST_F(UserNodeTest, MembershipCommandsAreEnabledByTheGroupTheUserAndTheEditTest) {
  // "Everyone" and "everyone" differ only in case, so the rows for "everyone" show that the
  // protection matches the exact name.
  for (const char16_t* name : {u"Administrators", u"Everyone", u"everyone", u"Staff"}) {
    manager_->AddGroup(name);
  }
  Show();
  struct Case {
    const char16_t* user;
    const char* group;
    bool may_edit;
    bool enabled;
  } cases[] = {
      {u"administrator", "Administrators", true, false},
      {u"administrator", "Everyone", true, false},
      {u"administrator", "everyone", true, true},
      {u"administrator", "Staff", true, true},
      {u"bob", "Administrators", true, true},
      {u"bob", "Everyone", true, false},
      {u"bob", "Staff", true, true},
      {u"bob", "Staff", false, false},
  };
  // Each case adds the user afresh, joins every group, refreshes its nodes, and deletes the user
  // at the end so the next case starts clean.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.user) + " in " + c.group);
    // The edit right is set before the user is added, so each case's membership nodes see it.
    manager_->rights->put_EditGatrix(c.may_edit ? VARIANT_TRUE : VARIANT_FALSE);
    ZARACUser* user = list_->Add(c.user);
    for (const auto& group : manager_->groups) Join(user, group.Get());
    user->RefreshNodes(1);
    LONG id = 0;
    ComPtr<IZARCommand> mirror = Mirror(user, c.group, &id);
    ASSERT_TRUE(mirror);
    // Delete and rename share one rule; properties, help and kMemberNone stay enabled in every
    // case.
    EXPECT_EQ(Enabled(navigator(), id, kDelete), c.enabled);
    EXPECT_EQ(Enabled(navigator(), id, kRename), c.enabled);
    EXPECT_TRUE(Enabled(navigator(), id, kProperties));
    EXPECT_TRUE(Enabled(navigator(), id, kHelp));
    EXPECT_TRUE(Enabled(navigator(), id, kMemberNone));
    // The command asks again when it runs.
    if (!c.enabled) {
      // A disabled remove run anyway answers S_FALSE.
      EXPECT_EQ(mirror->OnCommand(kDelete), S_FALSE);
    }
    list_->Delete(Bstr(c.user).Get());
  }
}

TEST_F(UserNodeTest, RemovingAMembershipAuditsItAndTellsTheManagerWithoutAsking) {
  manager_->AddGroup(u"Staff");
  manager_->AddGroup(u"Dev");
  Show();
  ZARACUser* user = list_->Add(u"bob");
  for (const auto& group : manager_->groups) Join(user, group.Get());
  user->RefreshNodes(1);
  ComPtr<IZARCommand> mirror = Mirror(user, "Staff");
  ASSERT_TRUE(mirror);
  ScriptedPresenter presenter;
  PresenterScope presenter_scope(presenter);
  log_.clear();
  EXPECT_EQ(mirror->OnCommand(kDelete), S_OK);
  // The audit entry comes first, then the manager's notice; the group "Dev" stays.
  EXPECT_EQ(log_, (std::vector<std::string>{"audit User \"bob\" was removed from group \"Staff\".",
                                            "manager UserRemovedFromGroup Staff"}));
  // Removal asks no question, so the presenter records no box.
  EXPECT_TRUE(presenter.boxes().empty());
  EXPECT_EQ(Groups(user), std::vector<std::string>{"Dev"});
}

TEST_F(UserNodeTest, AMembershipShowsAndRenamesTheGroupItself) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  Show();
  ZARACUser* user = list_->Add(u"bob");
  Join(user, staff);
  user->RefreshNodes(1);
  LONG id = 0;
  ComPtr<IZARCommand> mirror = Mirror(user, "Staff", &id);
  ASSERT_TRUE(mirror);
  ComPtr<IZARNavigatorLabelEdit> edit;
  ASSERT_EQ(ComQuery(mirror.Get(), &edit), S_OK);
  LONG accepted = 0;
  // The edit renames the group object itself, not just the membership label.
  EXPECT_EQ(edit->OnLabelEdited(id, Bstr(u"Crew").Get(), &accepted), S_OK);
  EXPECT_EQ(accepted, 1);
  Bstr name;
  staff->get_Name(name.Out());
  EXPECT_EQ(Text(name.Get()), "Crew");

  GUID group = GuidOf(static_cast<IZARACGroupObj*>(staff));
  ComPtr<IGdxExtPropNotify> notify;
  ASSERT_EQ(ComQuery(mirror.Get(), &notify), S_OK);
  // The membership answers for the group's own GUID: 17 for property 3, the name, and 1 for
  // property 4, the description.
  EXPECT_EQ(notify->PropChanged(&group, 3), 17);
  EXPECT_EQ(notify->PropChanged(&group, 4), 1);

  // A click and the help command request different topics; UpdateContextIdInfo passes its given
  // id, here 5, straight through.
  ASSERT_EQ(navigator()->Click(id), S_OK);
  EXPECT_EQ(framework_->help()->requests().back().topic, 3400);
  EXPECT_EQ(mirror->OnCommand(kHelp), S_OK);
  EXPECT_EQ(framework_->help()->requests().back().topic, 3210);
  ComPtr<IZARDispatchNotify> property_help;
  ASSERT_EQ(ComQuery(mirror.Get(), &property_help), S_OK);
  EXPECT_EQ(property_help->UpdateContextIdInfo(nullptr, 5), S_OK);
  EXPECT_EQ(framework_->help()->requests().back().topic, 5);
}

}  // namespace
}  // namespace user_node_test
