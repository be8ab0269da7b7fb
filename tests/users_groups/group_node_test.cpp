// The group node in the host's navigator: its commands and their enabling, the delete with its
// confirmation, renaming and re-sorting, selection, help, the context menu, and a group that
// deletes itself while a deletion is being passed round.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/resources/menu.h"
#include "resources/ids.h"
#include "tests/support/users_node_double.h"
#include "tests/users_groups/group_node_fixture.h"
#include "tests/users_groups/node_commands.h"

namespace group_node_test {
namespace {

using namespace users_groups_test;

TEST_F(GroupNodeTest, DeleteAsksOnlyWhenCheckedOutHereAndNotUndoing) {
  struct Case {
    const char* what;
    LONG in_undo;
    // IDOK or IDCANCEL is the reply scripted for the confirmation box; 0 means none is scripted
    // and none may be shown.
    int answer;  // 0: no box expected
    bool deleted;
  } cases[] = {
      {"confirmed", 0, IDOK, true},
      {"cancelled", 0, IDCANCEL, false},
      {"during an undo", 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZARACGroup* group = list_->Add(u"Operators");
    Show();
    // Refreshing at state 1 is what lets the delete command act at all; without it the command
    // would be refused before any box.
    group->RefreshNodes(1);
    manager_->in_undo = c.in_undo;
    ScriptedPresenter presenter;
    PresenterScope presenter_scope(presenter);
    if (c.answer != 0) presenter.AnswerBox(c.answer);
    // The GUID is taken before the command, because a deleted group can no longer be asked, and
    // the announcement in the log carries its UTF-8 form.
    const std::string guid = TestExtensions::Utf8FromGuid(GuidOf(group));
    // The log is cleared so that only what the delete command causes is compared below.
    log_.clear();
    EXPECT_EQ(group->OnCommand(kDelete), S_OK);
    if (c.answer == 0) {
      EXPECT_TRUE(presenter.boxes().empty());
    } else {
      ASSERT_EQ(presenter.boxes().size(), 1u);
      const ShownBox& box = presenter.boxes()[0];
      EXPECT_EQ(box.text, "Do you want to delete this group?");
      EXPECT_EQ(box.caption, "Delete Group");
      EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONQUESTION);
      EXPECT_EQ(box.owner, kWindow);
    }
    if (c.deleted) {
      // The list drops the node, the Permissions child leaves the navigator and shuts down, then
      // the deletion is announced; no other group exists here, so no child logs hearing of it.
      EXPECT_EQ(log_, (std::vector<std::string>{"RemoveGroupNode", "perms RemoveFromNavigator",
                                                "perms Shutdown", "ObjectDeleted " + guid}));
      EXPECT_TRUE(list_->groups.empty());
      EXPECT_TRUE(ShownGroups().empty());
    } else {
      EXPECT_TRUE(log_.empty());
      EXPECT_EQ(ShownGroups(), std::vector<std::u16string>{u"Operators"});
    }
    EXPECT_TRUE(presenter.Problems().empty());
    // Restart rebuilds the fixture so the next case starts from an empty list and a fresh
    // navigator.
    Restart();
  }
}

// A group that a freshly read stream no longer holds is removed as that very node (not by its
// name, which another group may carry), and without asking unless the user could have.
TEST_F(GroupNodeTest, StaleGroupsGoByIdentityAndAskOnlyWhereTheCommandWould) {
  // check_out is the manager's check-out answer: 0 for none, 2 for another user,
  // kCheckOutByCurrentUser for this one.
  struct Case {
    const char* what;
    LONG check_out;
    LONG in_undo;
    bool asked;
  } cases[] = {
      {"not checked out", 0, 0, false},
      {"checked out elsewhere", 2, 0, false},
      {"undoing the check-out", kCheckOutByCurrentUser, 1, false},
      {"checked out here", kCheckOutByCurrentUser, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZARACGroup* stale = list_->Add(u"Operators");
    // The twin is added without a name and named only after Show, so both groups carry "Operators"
    // and a lookup by name would reach the stale group first.
    ZARACGroup* twin = list_->Add(nullptr);  // loaded later under the same name
    Show();
    twin->SetName(Bstr(u"Operators").Get());
    manager_->check_out = c.check_out;
    manager_->in_undo = c.in_undo;
    // The list is refreshed at state 1 only when the current user holds the check-out, else at
    // state 0.
    list_->RefreshNodes(c.check_out == kCheckOutByCurrentUser ? 1 : 0);
    ScriptedPresenter presenter;
    PresenterScope presenter_scope(presenter);
    if (c.asked) presenter.AnswerBox(IDOK);
    const std::string guid = TestExtensions::Utf8FromGuid(GuidOf(stale));
    log_.clear();
    ComPtr<IZARACGroupRemoval> removal;
    // DeleteStale is reached through IZARACGroupRemoval, queried on the node's own IUnknown rather
    // than through the list.
    ASSERT_EQ(ComQuery(stale->NodeUnknown(), &removal), S_OK);
    EXPECT_EQ(removal->DeleteStale(), S_OK);
    // Only the "checked out here" case shows a box, and its scripted IDOK lets the deletion go on.
    EXPECT_EQ(presenter.boxes().size(), c.asked ? 1u : 0u);
    ASSERT_EQ(list_->groups.size(), 1u);
    // The group left is the twin itself, so removal went by identity even though the names match.
    EXPECT_EQ(list_->groups[0].Get(), twin);
    // The twin hears of the deletion, as every other group does.
    EXPECT_EQ(log_, (std::vector<std::string>{"RemoveGroupNode", "perms RemoveFromNavigator",
                                              "perms Shutdown", "ObjectDeleted " + guid,
                                              "perms ObjectDeleted"}));
    Restart();
  }
}

// Two groups of one name come from a loaded data set: the command deletes the group it was
// given, and only that one is announced.
TEST_F(GroupNodeTest, TheDeleteCommandTakesItsOwnGroupNotTheFirstOfItsName) {
  // As in the stale case, the second group is renamed after Show so that the two share one name.
  ZARACGroup* first = list_->Add(u"Operators");
  ZARACGroup* chosen = list_->Add(nullptr);
  Show();
  chosen->SetName(Bstr(u"Operators").Get());
  chosen->RefreshNodes(1);
  ScriptedPresenter presenter;
  PresenterScope presenter_scope(presenter);
  presenter.AnswerBox(IDOK);
  const std::string guid = TestExtensions::Utf8FromGuid(GuidOf(chosen));
  log_.clear();
  // The command runs on the second group; if it looked up the first of its name, `first` would be
  // gone instead.
  EXPECT_EQ(chosen->OnCommand(kDelete), S_OK);
  ASSERT_EQ(list_->groups.size(), 1u);
  EXPECT_EQ(list_->groups[0].Get(), first);
  EXPECT_EQ(ShownGroups(), std::vector<std::u16string>{u"Operators"});
  EXPECT_EQ(log_, (std::vector<std::string>{"RemoveGroupNode", "perms RemoveFromNavigator",
                                            "perms Shutdown", "ObjectDeleted " + guid,
                                            "perms ObjectDeleted"}));
  EXPECT_TRUE(presenter.Problems().empty());
}

// A group with no name refuses the delete with S_FALSE before any box, logs nothing and stays in
// the list, even though an answer is scripted.
TEST_F(GroupNodeTest, AGroupWithoutANameIsNotDeletedByTheCommand) {
  ZARACGroup* group = list_->Add(nullptr);
  Show();
  group->RefreshNodes(1);
  ScriptedPresenter presenter;
  PresenterScope presenter_scope(presenter);
  presenter.AnswerBox(IDOK);
  log_.clear();
  EXPECT_EQ(group->OnCommand(kDelete), S_FALSE);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(list_->groups.size(), 1u);
}

// Restart without a sink leaves no user interface, so the delete goes through without a box and
// without Show.
TEST_F(GroupNodeTest, WithoutAUserInterfaceNothingIsAsked) {
  Restart(/*with_sink=*/false);
  ZARACGroup* group = list_->Add(u"Operators");
  group->RefreshNodes(1);
  ScriptedPresenter presenter;
  PresenterScope presenter_scope(presenter);
  EXPECT_EQ(group->OnCommand(kDelete), S_OK);
  EXPECT_TRUE(presenter.boxes().empty());
  EXPECT_TRUE(list_->groups.empty());
}

// Rename and delete need the data set checked out here and a user granted EditGatrix, every
// time: the host may run a command without asking for its state first.
TEST_F(GroupNodeTest, TheNodeEditTestGuardsRenameAndDeleteEachTime) {
  // Every case first sets the full allowed state, then `arrange` undoes one condition, so each
  // refusal has exactly one cause.
  struct Case {
    const char* what;
    void (*arrange)(FakeManager*);
    bool allowed;
  } cases[] = {
      {"allowed", [](FakeManager*) {}, true},
      {"checked out elsewhere", [](FakeManager* m) { m->check_out = 2; }, false},
      {"no current user", [](FakeManager* m) { m->user.clear(); }, false},
      {"no environment-manager set", [](FakeManager* m) { m->rights = nullptr; }, false},
      {"EditGatrix not granted",
       [](FakeManager* m) { m->rights->put_EditGatrix(VARIANT_FALSE); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh environment-manager set granting EditGatrix is made for every case, so an earlier
    // case's change to it cannot leak.
    ComPtr<PermsLMManager> rights;
    ASSERT_EQ(PermsLMManager::CreateObject(&rights), S_OK);
    rights->put_EditGatrix(VARIANT_TRUE);
    manager_->rights = rights;
    manager_->check_out = kCheckOutByCurrentUser;
    manager_->user = u"alice";
    c.arrange(manager_.Get());
    ZARACGroup* group = list_->Add(u"Operators");
    Show();
    const LONG id = IdOf(group);
    // The right-click makes the node read the manager's state again; Enabled below reflects the
    // arranged state, not whatever was read at Show.
    navigator()->RightClick(id, 0, 0);  // reads the state again
    EXPECT_EQ(Enabled(navigator(), id, kRename), c.allowed);
    EXPECT_EQ(Enabled(navigator(), id, kDelete), c.allowed);
    // Properties and Help stay enabled whatever the rights, in every case.
    EXPECT_TRUE(Enabled(navigator(), id, kProperties));
    EXPECT_TRUE(Enabled(navigator(), id, kHelp));

    // The label editor counts how often it is opened and returns no name, so a rename that is
    // allowed opens it once and changes nothing.
    int edits = 0;
    navigator()->SetLabelEditor([&](LONG) {
      ++edits;
      return std::optional<std::u16string>();
    });
    // OnCommand tests the rights itself, since the host may run a command without asking for its
    // state first.
    EXPECT_EQ(group->OnCommand(kRename), c.allowed ? S_OK : S_FALSE);
    EXPECT_EQ(edits, c.allowed ? 1 : 0);
    Restart();
  }
  // Without a manager nobody may edit.
  extensions_->manager = nullptr;
  // With the manager gone, the rebuilt fixture refuses the delete even at state 1, and the group
  // stays.
  Restart();
  ZARACGroup* group = list_->Add(u"Operators");
  group->RefreshNodes(1);
  EXPECT_EQ(group->OnCommand(kDelete), S_FALSE);
  EXPECT_EQ(list_->groups.size(), 1u);
}

TEST_F(GroupNodeTest, BuiltInGroupsAreNeitherRenamedNorDeleted) {
  // AddBuiltInsAndStaff gives the Administrators and Everyone groups plus one ordinary group for
  // contrast.
  auto [admins, everyone, staff] = AddBuiltInsAndStaff();
  list_->RefreshNodes(1);
  for (ZARACGroup* group : {admins, everyone}) {
    SCOPED_TRACE(NameOf(group));
    const LONG id = IdOf(group);
    EXPECT_FALSE(Enabled(navigator(), id, kDelete));
    EXPECT_FALSE(Enabled(navigator(), id, kRename));
    EXPECT_TRUE(Enabled(navigator(), id, kProperties));
    EXPECT_TRUE(Enabled(navigator(), id, kHelp));
    LONG allow = -1;
    // CanEditLabel succeeds for built-ins but answers 0, where the ordinary group gets 1.
    EXPECT_EQ(group->CanEditLabel(id, &allow), S_OK);
    EXPECT_EQ(allow, 0);
    EXPECT_EQ(group->OnCommand(kDelete), S_FALSE);
  }
  EXPECT_EQ(list_->groups.size(), 3u);
  EXPECT_TRUE(Enabled(navigator(), IdOf(staff), kDelete));
  EXPECT_TRUE(Enabled(navigator(), IdOf(staff), kRename));
  LONG allow = -1;
  EXPECT_EQ(staff->CanEditLabel(IdOf(staff), &allow), S_OK);
  EXPECT_EQ(allow, 1);
  // Not checked out here: no label is edited at all.
  list_->RefreshNodes(0);
  // At state 0 CanEditLabel fails with E_FAIL rather than answering 0, so no label is edited at
  // all.
  EXPECT_EQ(staff->CanEditLabel(IdOf(staff), &allow), E_FAIL);
}

TEST_F(GroupNodeTest, ResetToTheAdministratorsPresetNamesTheGroupAndItsSets) {
  ZARACGroup* group = list_->Add(nullptr);
  // Reset to the administrators preset names the group, sets its description and resets its
  // permission sets with the same preset.
  EXPECT_EQ(group->Reset(ertAdmin), S_OK);
  EXPECT_EQ(NameOf(group), "Administrators");
  ComPtr<IZARACGroupObj> record;
  ASSERT_EQ(group->GetGroupObject(record.GetAddressOf()), S_OK);
  Bstr description;
  record->get_Description(description.Out());
  EXPECT_EQ(Utf8FromBstr(description.Get()), "Members of this group hold every permission.");
  // The first naming passes the list's check and tells nobody.
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Administrators",
                                            "perms Reset " + std::to_string(ertAdmin)}));
}

TEST_F(GroupNodeTest, ARenameResortsTheGroupsAndRedrawsTheLabel) {
  ZARACGroup* alpha = list_->Add(u"Alpha");
  list_->Add(u"Beta");
  list_->Add(u"Gamma");
  Show();
  list_->RefreshNodes(1);
  ASSERT_EQ(ShownGroups(), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  const LONG id = IdOf(alpha);
  navigator()->SetLabelEditor([](LONG) { return std::optional<std::u16string>(u"Zeta"); });
  // The refresh count before the rename is kept so that only the refreshes the rename caused are
  // searched.
  const size_t refreshes = navigator()->refreshes().size();
  log_.clear();
  // Renaming Alpha to Zeta moves it from first to last in the shown order.
  EXPECT_EQ(alpha->OnCommand(kRename), S_OK);
  EXPECT_EQ(NameOf(alpha), "Zeta");
  EXPECT_EQ(ShownGroups(), (std::vector<std::u16string>{u"Beta", u"Gamma", u"Zeta"}));
  const std::vector<std::pair<LONG, LONG>> after(navigator()->refreshes().begin() +
                                                     static_cast<std::ptrdiff_t>(refreshes),
                                                 navigator()->refreshes().end());
  // The group's own node must receive a label refresh among the new refreshes.
  EXPECT_NE(std::find(after.begin(), after.end(), std::make_pair(id, kNavigatorRefreshLabel)),
            after.end());
  // The Permissions node heard of the change; the group answered for its own record.
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Zeta", "PropChanged 3",
                                            "perms PropChanged 3", "perms PropChanged 3",
                                            "perms PropChanged 3"}));
  // The group answers 17 for property 3 of its own GUID and 1 for property 4, but 0 once Data1
  // differs by one.
  GUID guid = GuidOf(alpha);
  EXPECT_EQ(alpha->PropChanged(&guid, 3), 17);
  EXPECT_EQ(alpha->PropChanged(&guid, 4), 1);
  GUID other = guid;
  ++other.Data1;
  EXPECT_EQ(alpha->PropChanged(&other, 3), 0);

  // A refused name leaves the label.
  list_->name_answer = E_FAIL;
  // With the list refusing every name, EditLabel answers S_FALSE and the navigator keeps the old
  // label Zeta.
  navigator()->SetLabelEditor([](LONG) { return std::optional<std::u16string>(u"Omega"); });
  EXPECT_EQ(navigator()->EditLabel(1, id), S_FALSE);
  EXPECT_EQ(navigator()->Find(id)->label, u"Zeta");
}

TEST_F(GroupNodeTest, SelectionShowsTheTopicAndTheRecordReadOnlyUnlessCheckedOutHere) {
  auto [admins, everyone, staff] = AddBuiltInsAndStaff();
  struct Case {
    ZARACGroup* group;
    LONG topic;
  } cases[] = {{admins, 3240}, {everyone, 3230}, {staff, 3210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(NameOf(c.group));
    // States 0, 1 and 2 are each tried; only state 1 leaves the record editable.
    for (LONG state : {0, 1, 2}) {
      c.group->RefreshNodes(state);
      // Clicking the list node first makes the group's click a fresh selection, which yields
      // exactly one help request and one selection change.
      ASSERT_EQ(navigator()->Click(list_->node_state().node_id), S_OK);  // selected afresh
      const size_t requests = framework_->help()->requests().size();
      const int changes = framework_->tool_manager()->selection_changes();
      ASSERT_EQ(navigator()->Click(IdOf(c.group)), S_OK);
      ASSERT_EQ(framework_->help()->requests().size(), requests + 1);
      const HelpService::Request& shown = framework_->help()->requests().back();
      EXPECT_EQ(shown.kind, HelpService::Kind::kCompanionTopic);
      EXPECT_EQ(shown.file, "VEDUZar.chm");
      EXPECT_EQ(shown.topic, c.topic);
      EXPECT_EQ(framework_->tool_manager()->selection_changes(), changes + 1);
      // The inspector is read-only at every state but 1, and IsReadOnly answers S_FALSE only
      // there.
      EXPECT_EQ(framework_->inspector()->read_only(), state != 1);
      EXPECT_EQ(c.group->IsReadOnly(), state == 1 ? S_FALSE : S_OK);
      // Property 3 of the inspector holds the group's name.
      const PropertyInspector::Property* name = framework_->inspector()->Find(3);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(Utf8FromBstr(name->value.Get()->bstrVal), NameOf(c.group));
    }
    // The help command shows the same topic in the help file.
    EXPECT_EQ(c.group->OnCommand(kHelp), S_OK);
    // The help command uses a different help file from the selection's companion topic, with the
    // same topic and command 2.
    EXPECT_EQ(framework_->help()->requests().back().file, "VIZor.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, c.topic);
    EXPECT_EQ(framework_->help()->requests().back().command, 2);
  }
  // While the help service fails, the help command answers S_FALSE.
  framework_->help()->set_failing(true);
  EXPECT_EQ(staff->OnCommand(kHelp), S_FALSE);
  framework_->help()->set_failing(false);

  // The inspector's property help: the name and description have topics of their own.
  for (auto [id, topic] : {std::pair<DISPID, LONG>{3, 3000}, {4, 3001}, {7, 7}}) {
    // UpdateContextIdInfo maps the name (3) to topic 3000 and the description (4) to 3001; id 7 is
    // passed on as topic 7.
    EXPECT_EQ(staff->UpdateContextIdInfo(nullptr, id), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().topic, topic);
  }
  // The Properties command shows the property inspector tool.
  EXPECT_EQ(staff->OnCommand(kProperties), S_OK);
  EXPECT_EQ(framework_->tool_manager()->shown().back(), kToolPropertyInspector);
}

TEST_F(GroupNodeTest, TheContextMenuReadsTheStateAndOffersTheGroupsCommands) {
  ZARACGroup* group = list_->Add(u"Operators");
  Show();
  group->RefreshNodes(0);
  std::vector<UINT> offered;
  // The chooser collects every menu item id, skipping separators with id 0, then picks Rename as
  // if the user had.
  navigator()->SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) -> LONG {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      if (GetMenuItemID(menu, i) != 0) offered.push_back(GetMenuItemID(menu, i));
    }
    return kRename;
  });
  navigator()->SetLabelEditor([](LONG) { return std::optional<std::u16string>(u"Crew"); });
  manager_->check_out = kCheckOutByCurrentUser;
  ASSERT_EQ(navigator()->RightClick(IdOf(group), 5, 6), S_OK);
  EXPECT_EQ(offered, (std::vector<UINT>{49223, 49226, 49229, 49245}));
  // The click read the state, so the rename it chose was allowed.
  EXPECT_EQ(NameOf(group), "Crew");
  EXPECT_EQ(navigator()->Find(IdOf(group))->image, 12);
}

TEST_F(GroupNodeTest, CommandStateAndTexts) {
  ZARACGroup* group = list_->Add(u"Operators");
  ComPtr<IUnknown> state;
  EXPECT_EQ(group->OnUpdateCommandUI(kProperties, state.GetAddressOf()), S_OK);
  EXPECT_TRUE(state.Get() != nullptr);
  state.Reset();
  // An unknown command id gets S_FALSE and no state object.
  EXPECT_EQ(group->OnUpdateCommandUI(51210, state.GetAddressOf()), S_FALSE);
  // A host without a command-state class still gets its answer, without a state object.
  RevokeHostClasses();
  EXPECT_EQ(group->OnUpdateCommandUI(kProperties, state.GetAddressOf()), S_OK);
  EXPECT_EQ(state.Get(), nullptr);
  // The host classes are registered again so the rest of the test and fixture see them.
  ASSERT_EQ(RegisterHostClasses(), S_OK);

  struct Case {
    LONG command;
    HRESULT answer;
    const char* text;
  } cases[] = {{kDelete, S_OK, "Delete"},
               {kRename, S_OK, "Rename"},
               {kProperties, S_OK, "Properties"},
               {kHelp, S_FALSE, nullptr},
               {51210, S_FALSE, nullptr}};
  // Delete, Rename and Properties have texts; Help and the unknown command answer S_FALSE and
  // leave the text null.
  for (const Case& c : cases) {
    Bstr text;
    EXPECT_EQ(group->OnGetCommandText(c.command, text.Out()), c.answer) << c.command;
    EXPECT_EQ(text.IsNull() ? std::string("(null)") : Utf8FromBstr(text.Get()),
              c.text ? c.text : "(null)");
  }
  EXPECT_EQ(group->OnCommand(51210), S_FALSE);
}

TEST_F(GroupNodeTest, ChildrenComeWithTheGroupAndHearWhatItHears) {
  ZARACGroup* group = list_->Add(u"Operators");
  Show();
  const LONG id = IdOf(group);
  LONG has_children = 0;
  // The group always reports children, and asking adds its Permissions child under the group's
  // navigator id.
  EXPECT_EQ(group->HasChildren(&has_children), S_OK);
  EXPECT_EQ(has_children, 1);
  EXPECT_EQ(log_.back(), "perms AddToNavigator under " + std::to_string(id));
  log_.clear();
  // RefreshNodes, PropChanged and RemoveFromNavigator are each passed on to the Permissions child,
  // as the log below shows in order.
  EXPECT_EQ(group->RefreshNodes(2), S_OK);
  EXPECT_EQ(navigator()->Find(id)->image, 22);
  GUID other{};
  // A GUID that is not the group's gets 0 from the group, yet the child still hears of it.
  EXPECT_EQ(group->PropChanged(&other, 5), 0);
  EXPECT_EQ(group->RemoveFromNavigator(), S_OK);
  EXPECT_EQ(log_, (std::vector<std::string>{"perms RefreshNodes 2", "perms PropChanged 5",
                                            "perms RemoveFromNavigator"}));
  EXPECT_TRUE(ShownGroups().empty());
}

// A group whose Users node has heard of no member has none; a Users node that knows members
// answers for the group.
TEST_F(GroupNodeTest, MembershipIsTheUsersNodes) {
  ZARACGroup* group = list_->Add(u"Operators");
  // Without a Users node double, nobody is a member: IsUserInGroup answers S_FALSE and the member
  // count is 0.
  EXPECT_EQ(group->IsUserInGroup(Bstr(u"alice").Get()), S_FALSE);
  LONG size = -1;
  EXPECT_EQ(group->GetUsersInGroup(10, &size, nullptr), S_OK);
  EXPECT_EQ(size, 0);
  GUID a{}, b{};
  EXPECT_EQ(group->UserAddedToGroup(&a, &b), S_OK);

  // The double replaces the Users node's class, and its members map is keyed by group name.
  classes_->Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
  UsersNodeDouble::members[u"Operators"] = {u"Alice"};
  ZARACGroup* operators = list_->Add(u"Operators");
  // "alice" matches the stored "Alice", so the Users node's comparison ignores case.
  EXPECT_EQ(operators->IsUserInGroup(Bstr(u"alice").Get()), S_OK);
  EXPECT_EQ(operators->IsUserInGroup(Bstr(u"bob").Get()), S_FALSE);
  // The static members map is cleared so no later test sees these members.
  UsersNodeDouble::members.clear();
}

// The extension list passes a deletion round while the deleted group takes itself out: its
// children hear of it first, and nothing of it is used after the list let it go.
TEST_F(GroupNodeTest, AGroupDeletedWhileTheDeletionIsPassedRoundTakesItselfOut) {
  ZARACGroup* doomed = list_->Add(u"Doomed");
  ZARACGroup* kept = list_->Add(u"Kept");
  Show();
  // The GUID is copied first, since the doomed group is released during the call.
  const GUID guid = GuidOf(doomed);
  log_.clear();
  EXPECT_EQ(extensions_->ObjectDeleted(&guid), S_OK);
  // The announcement reaches the doomed group's child first; the group then removes itself and its
  // child shuts down, and only then does the kept group's child hear of it.
  EXPECT_EQ(log_, (std::vector<std::string>{"ObjectDeleted " + TestExtensions::Utf8FromGuid(guid),
                                            "perms ObjectDeleted", "perms RemoveFromNavigator",
                                            "RemoveGroupNode", "perms Shutdown",
                                            "perms ObjectDeleted"}));
  ASSERT_EQ(list_->groups.size(), 1u);
  EXPECT_EQ(list_->groups[0].Get(), kept);
  EXPECT_EQ(ShownGroups(), std::vector<std::u16string>{u"Kept"});
}

}  // namespace
}  // namespace group_node_test
