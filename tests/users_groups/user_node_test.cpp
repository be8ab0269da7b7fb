// The user node in the host's navigator: the delete with its refusals and confirmation, the
// password change's enabling and call, the context menu with its join items, help topics,
// change notifications, and "_Administrator", who is never shown.
#include <gtest/gtest.h>

#include "tests/support/framework_sink_double.h"
#include "tests/users_groups/node_commands.h"
#include "tests/users_groups/user_node_fixture.h"

namespace user_node_test {
namespace {

using namespace users_groups_test;

// Each case adds a user, sets in_undo, scripts a reply only when a confirmation is expected, and
// runs the delete command. It then checks which box appeared, if any, and whether the list logged
// its delete followed by "ObjectDeleted".
TEST_F(UserNodeTest, DeleteRefusesTheLoggedInAndTheReservedUserAndAsksOnlyWhenCheckedOutHere) {
  struct Case {
    const char* what;
    const char16_t* name;
    LONG in_undo;
    int answer;              // 0: no confirmation expected
    const char* refusal;     // the error box's text, if refused
    // When false, the loop deletes the user itself afterwards, so every case starts with an empty
    // list; the true branch checks that emptiness.
    bool deleted;
  } cases[] = {
      {"confirmed", u"bob", 0, IDOK, nullptr, true},
      {"cancelled", u"bob", 0, IDCANCEL, nullptr, false},
      {"during an undo", u"bob", 1, 0, nullptr, true},
      {"logged in, other letter case", u"ALICE", 0, 0,
       "The user who is logged in cannot be deleted.", false},
      {"reserved", u"system", 0, 0, "This user is reserved by the system and cannot be deleted.",
       false},
  };
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZARACUser* user = list_->Add(c.name);
    // The command state is read with 1 here; the stale-user test below reads it with 0, and there
    // OnCommand(kDelete) answers S_FALSE because the command is not enabled.
    user->RefreshNodes(1);
    // With 1, the "during an undo" case deletes without showing any box, though the command is
    // otherwise the same.
    manager_->in_undo = c.in_undo;
    ScriptedPresenter presenter;
    PresenterScope presenter_scope(presenter);
    // Cancelled gives IDCANCEL and nothing is logged; confirmed gives IDOK and the user goes.
    // Refusal and undo cases script no reply.
    if (c.answer != 0) presenter.AnswerBox(c.answer);
    log_.clear();
    // The command answers S_OK whether the user was deleted, cancelled or refused, so only the
    // boxes and the log tell the cases apart.
    EXPECT_EQ(user->OnCommand(kDelete), S_OK);
    if (c.refusal != nullptr) {
      ASSERT_EQ(presenter.boxes().size(), 1u);
      EXPECT_EQ(presenter.boxes()[0].text, c.refusal);
      // Only the icon bits are compared, so the refusal box may carry any buttons.
      EXPECT_EQ(presenter.boxes()[0].type & MB_ICONMASK, MB_ICONERROR);
    } else if (c.answer != 0) {
      ASSERT_EQ(presenter.boxes().size(), 1u);
      const ShownBox& box = presenter.boxes()[0];
      EXPECT_EQ(box.text, "Do you want to delete this user?");
      EXPECT_EQ(box.caption, "Delete User");
      EXPECT_EQ(box.type, MB_OKCANCEL | MB_ICONQUESTION);
      EXPECT_EQ(box.owner, kWindow);
    } else {
      EXPECT_TRUE(presenter.boxes().empty());
    }
    // The log holds UTF-8 strings, so the UTF-16 name is converted before building the expected
    // entries.
    const std::string name = Utf16ToUtf8(c.name);
    if (c.deleted) {
      // A delete from the command logs the list's delete before "ObjectDeleted"; a delete reported
      // through the extensions logs them the other way round.
      EXPECT_EQ(log_, (std::vector<std::string>{"list Delete " + name, "ObjectDeleted"}));
      EXPECT_TRUE(list_->users.empty());
    } else {
      EXPECT_TRUE(log_.empty());
      // Cleans up the refused or cancelled user so the next case starts with an empty list.
      list_->Delete(Bstr(c.name).Get());
    }
    EXPECT_TRUE(presenter.Problems().empty());
  }
}

// The list takes out a user the stream no longer holds whatever the check-out state, but the
// refusals and the confirmation rule still hold.
TEST_F(UserNodeTest, AStaleUserSkipsTheEditTestButNotTheRefusals) {
  // With nothing checked out and nodes refreshed with 0, the edit test fails, so the ordinary
  // delete command is disabled for both users.
  manager_->check_out = 0;
  ZARACUser* user = list_->Add(u"bob");
  ZARACUser* self = list_->Add(u"alice");
  user->RefreshNodes(0);
  self->RefreshNodes(0);
  ScriptedPresenter presenter;
  PresenterScope presenter_scope(presenter);
  EXPECT_EQ(user->OnCommand(kDelete), S_FALSE);  // the command is not enabled
  // DeleteStale is reached through IZARACUserRemoval, queried from the user's private interface.
  ComPtr<IZARACUserRemoval> removal;
  ASSERT_EQ(ComQuery(static_cast<IZARACUser_Priv*>(user), &removal), S_OK);
  log_.clear();
  // Bob goes without a confirmation box, logging the same two entries as a confirmed delete.
  EXPECT_EQ(removal->DeleteStale(), S_OK);
  EXPECT_EQ(log_, (std::vector<std::string>{"list Delete bob", "ObjectDeleted"}));
  EXPECT_TRUE(presenter.boxes().empty());

  // "alice" matches the logged-in user of the case-insensitive refusal above, so DeleteStale still
  // refuses her: one box, nothing logged, and she stays as the list's only user.
  ASSERT_EQ(ComQuery(static_cast<IZARACUser_Priv*>(self), &removal), S_OK);
  log_.clear();
  EXPECT_EQ(removal->DeleteStale(), S_OK);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(presenter.boxes().size(), 1u);
  EXPECT_EQ(list_->users.size(), 1u);
}

// "Administrator" and lower-case "everyone" are both treated as built-in, so name matching ignores
// case. Only bob can be deleted or renamed, while every user keeps Properties and Help.
TEST_F(UserNodeTest, BuiltInUsersAreNeitherRenamedNorDeleted) {
  Show();
  for (const char16_t* name : {u"Administrator", u"everyone", u"bob"}) {
    SCOPED_TRACE(Utf16ToUtf8(name));
    ZARACUser* user = list_->Add(name);
    navigator()->RightClick(IdOf(user), 0, 0);  // reads the state
    const bool ordinary = std::u16string_view(name) == u"bob";
    EXPECT_EQ(Enabled(navigator(), IdOf(user), kDelete), ordinary);
    EXPECT_EQ(Enabled(navigator(), IdOf(user), kRename), ordinary);
    EXPECT_TRUE(Enabled(navigator(), IdOf(user), kProperties));
    EXPECT_TRUE(Enabled(navigator(), IdOf(user), kHelp));
    // The -1 start means a CanEditLabel that never writes the flag fails for every name.
    LONG allow = -1;
    ComPtr<IZARNavigatorLabelEdit> edit;
    ASSERT_EQ(ComQuery(static_cast<IZARACUser_Priv*>(user), &edit), S_OK);
    EXPECT_EQ(edit->CanEditLabel(IdOf(user), &allow), S_OK);
    EXPECT_EQ(allow, ordinary ? 1 : 0);
  }
}

// Her own password needs ChangePassword, anyone else's ChangeAllPasswords; only with the data
// set checked out by nobody or by her may a password of the own user list change.
TEST_F(UserNodeTest, ChangePasswordIsEnabledByTheCheckOutTheProviderAndTheRights) {
  // own and all are the rights put into a fresh rights object; has_set false leaves the manager
  // with no rights object at all. for_self and for_other are the expected enabling for Alice and
  // for bob.
  struct Case {
    const char* what;
    LONG check_out;
    HRESULT check_out_answer;
    int auth_type;
    bool own, all;  // the rights granted
    bool has_set;
    bool for_self, for_other;
  } cases[] = {
      {"not checked out, both rights", 0, S_OK, 1, true, true, true, true, true},
      {"checked out here, own right only", 1, S_OK, 1, true, false, true, true, false},
      {"all passwords only", 1, S_OK, 1, false, true, true, false, true},
      {"no right", 0, S_OK, 1, false, false, true, false, false},
      {"no permission set", 0, S_OK, 1, true, true, false, false, false},
      {"checked out elsewhere", 2, S_OK, 1, true, true, true, false, false},
      {"checked out elsewhere, Windows accounts", 2, S_OK, 2, true, true, true, true, true},
      {"here on another machine, Windows accounts", 4, S_OK, 2, true, false, true, true, false},
      {"check-out state unknown", 0, E_FAIL, 2, true, true, true, false, false},
  };
  Show();
  // "Alice" differs in case from the user names elsewhere, yet she is treated as the logged-in
  // user, so her row needs ChangePassword while bob's needs ChangeAllPasswords.
  ZARACUser* self = list_->Add(u"Alice");
  ZARACUser* other = list_->Add(u"bob");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_->check_out = c.check_out;
    manager_->check_out_answer = c.check_out_answer;
    manager_->auth_type = c.auth_type;
    if (c.has_set) {
      // A new object each case, so rights put in an earlier case cannot carry over.
      ASSERT_EQ(PermsLMManager::CreateObject(&manager_->rights), S_OK);
      manager_->rights->put_ChangePassword(c.own ? VARIANT_TRUE : VARIANT_FALSE);
      manager_->rights->put_ChangeAllPasswords(c.all ? VARIANT_TRUE : VARIANT_FALSE);
    } else {
      manager_->rights = nullptr;
    }
    EXPECT_EQ(Enabled(navigator(), IdOf(self), kChangePassword), c.for_self);
    EXPECT_EQ(Enabled(navigator(), IdOf(other), kChangePassword), c.for_other);
    log_.clear();
    // The command answers S_FALSE whether or not it was enabled. The provider's log gets one entry
    // only when bob's change is enabled, and none otherwise.
    EXPECT_EQ(other->OnCommand(kChangePassword), S_FALSE);
    EXPECT_EQ(log_.size(), c.for_other ? 1u : 0u);
  }
}

// With auth type 1 the provider gets the node's name and a null authority; with type 2 it gets the
// secure login name and authority. When the auth answer is E_FAIL, no call is logged.
TEST_F(UserNodeTest, ChangePasswordNamesTheUserAsTheProviderKnowsHer) {
  ZARACUser* user = list_->Add(u"bob");
  user->PutSecureLoginName(Bstr(u"rbrown").Get());
  user->PutSecureAuthority(Bstr(u"PLANT").Get());
  manager_->rights->put_ChangeAllPasswords(VARIANT_TRUE);
  struct Case {
    int auth_type;
    HRESULT answer;
    std::vector<std::string> calls;
  } cases[] = {
      {1, S_OK, {"ChangePassword2 bob (null) 4"}},
      {2, S_OK, {"ChangePassword2 rbrown PLANT 4"}},
      {1, E_FAIL, {}},
  };
  for (const Case& c : cases) {
    manager_->auth_type = c.auth_type;
    manager_->auth_answer = c.answer;
    log_.clear();
    EXPECT_EQ(user->OnCommand(kChangePassword), S_FALSE);
    EXPECT_EQ(log_, c.calls) << c.auth_type;
  }
  // For kChangePassword the command text answers S_FALSE and leaves the pointer null; id 51220
  // answers S_OK with a string the caller must free.
  BSTR text = nullptr;
  EXPECT_EQ(user->OnGetCommandText(kChangePassword, &text), S_FALSE);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(user->OnGetCommandText(51220, &text), S_OK);
  SysFreeString(text);
}

// Join items are sorted by raw code units, so upper case comes first: Alpha (0x41), Zed (0x5A),
// alpha (0x61), beta (0x62). Their ids count up from 51301 in that order.
TEST_F(UserNodeTest, TheContextMenuOffersTheGroupsSortedByBytesAndJoinsTheChosenOne) {
  for (const char16_t* name : {u"beta", u"Alpha", u"alpha", u"Zed"}) manager_->AddGroup(name);
  Show();
  ZARACUser* user = list_->Add(u"bob");
  // groups keeps insertion order (beta, Alpha, alpha, Zed), so index 1 is Alpha.
  Join(user, manager_->groups[1].Get());  // Alpha
  user->RefreshNodes(0);

  std::vector<std::string> main_items;
  std::vector<std::string> join_items;
  std::vector<bool> join_enabled;
  RightClick(user, [&](HMENU menu) -> LONG {
    main_items = Items(menu);
    // Index 2 is the third top-level entry, the "Add to Group" popup.
    HMENU groups = GetSubMenu(menu, 2);
    join_items = Items(groups);
    for (LONG i = 0; i < 4; ++i) {
      join_enabled.push_back(Enabled(navigator(), IdOf(user), kFirstGroup + i));
    }
    // kFirstGroup + 3 is the fourth sorted item, beta, which the user then joins.
    return kFirstGroup + 3;  // beta
  });
  EXPECT_EQ(main_items, (std::vector<std::string>{"49223 Delete", "49226 Rename",
                                                  "popup Add to Group", "-",
                                                  "49200 Change Password", "-",
                                                  "49229 Properties"}));
  EXPECT_EQ(join_items, (std::vector<std::string>{"51301 Alpha", "51302 Zed", "51303 alpha",
                                                  "51304 beta"}));
  // The menu read the state afresh (checked out here); "alpha" is named like a group she is in.
  EXPECT_EQ(join_enabled, (std::vector<bool>{false, true, false, true}));
  // Bob is now in both the group he had and the one chosen from the menu.
  EXPECT_EQ(Groups(user), (std::vector<std::string>{"Alpha", "beta"}));
  // The join's audit entry is the last thing logged.
  EXPECT_EQ(log_.back(), "audit User \"bob\" was added to group \"beta\".");

  // Without groups the join menu holds one item saying so.
  manager_->groups.clear();
  // With the group list cleared, the popup is rebuilt from the manager's current groups.
  RightClick(user, [&](HMENU menu) -> LONG {
    join_items = Items(GetSubMenu(menu, 2));
    return 0;
  });
  EXPECT_EQ(join_items, std::vector<std::string>{"51300 (no groups)"});
  // No group stands behind kFirstGroup now, so the command answers S_FALSE.
  EXPECT_EQ(user->OnCommand(kFirstGroup), S_FALSE);
}

// A click asks VEDUZar.chm for the companion topic, and the help command asks VIZor.chm for the
// command topic. Lower-case "administrator" gets the administrator topics, so the name is matched
// ignoring case.
TEST_F(UserNodeTest, TheHelpTopicsFollowTheUsersName) {
  Show();
  struct Case {
    const char16_t* name;
    LONG companion, command;
  } cases[] = {{u"administrator", 3430, 3420}, {u"Everyone", 3440, 3450}, {u"bob", 3450, 3430}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    ZARACUser* user = list_->Add(c.name);
    ASSERT_EQ(navigator()->Click(IdOf(user)), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VEDUZar.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, c.companion);
    EXPECT_EQ(user->OnCommand(kHelp), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().file, "VIZor.chm");
    EXPECT_EQ(framework_->help()->requests().back().topic, c.command);
  }
  // The last user added, bob, is used to map property DISPIDs to help topics, pair by pair as
  // listed.
  ZARACUser* user = list_->users.back().Get();
  for (auto [id, topic] : {std::pair<DISPID, LONG>{3, 3014}, {11, 3008}, {16, 3015}, {15, 15}}) {
    EXPECT_EQ(user->UpdateContextIdInfo(nullptr, id), S_OK);
    EXPECT_EQ(framework_->help()->requests().back().topic, topic) << id;
  }
}

// This user is built by hand with a sink that has a navigator but no help service. Its own help
// request and its group child's both answer E_FAIL, and neither reaches the fixture's help
// service.
TEST_F(UserNodeTest, WithoutTheHostsHelpAUserAndItsGroupsShowNoPropertyHelp) {
  Show();
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  // A host that shows nodes but has no help service.
  ComPtr<TestFrameworkSink> helpless;
  ASSERT_EQ(TestFrameworkSink::CreateObject(&helpless), S_OK);
  helpless->navigator = ComPtr<IUnknown>(static_cast<IZARNavigator*>(navigator()));
  ComPtr<ZARACUser> user;
  ASSERT_EQ(ZARACUser::CreateObject(&user), S_OK);
  ASSERT_EQ(user->Initialize(kWindow, helpless.Get(), static_cast<IGdxExtensions*>(extensions_.Get()),
                             static_cast<IZARACUserListSink*>(list_.Get())),
            S_OK);
  user->SetName(Bstr(u"bob").Get());
  user->AddToNavigator(1, list_->node_state().node_id, 100);
  Join(user.Get(), staff);
  user->RefreshNodes(1);
  ComPtr<IZARDispatchNotify> group;
  // Mirror finds the user's child node for Staff, queried here for its notify interface.
  ASSERT_EQ(ComQuery(Mirror(user.Get(), "Staff").Get(), &group), S_OK);
  const size_t shown = framework_->help()->requests().size();
  EXPECT_EQ(user->UpdateContextIdInfo(nullptr, 3), E_FAIL);
  EXPECT_EQ(group->UpdateContextIdInfo(nullptr, 5), E_FAIL);
  EXPECT_EQ(framework_->help()->requests().size(), shown);
  // The user was created here rather than by list_, so the test itself takes it out of the
  // navigator and shuts it down.
  user->RemoveFromNavigator();
  user->Shutdown();
}

// "_administrator" gets no node (id 0), so the list node has only bob as a child.
TEST_F(UserNodeTest, TheSpecialAdministratorIsNeverShown) {
  Show();
  ZARACUser* special = list_->Add(u"_administrator");
  ZARACUser* user = list_->Add(u"bob");
  EXPECT_EQ(IdOf(special), 0);
  EXPECT_NE(IdOf(user), 0);
  EXPECT_EQ(navigator()->Children(1, list_->node_state().node_id).size(), 1u);
}

// PropChanged answers 1 and 17 for the user's own GUID with ids 5 and 3, and 0 for an unknown
// GUID, without marking a refill.
TEST_F(UserNodeTest, PropChangedAnswersForTheUserAndMarksARefillForItsGroups) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  Show();
  ZARACUser* user = list_->Add(u"bob");
  Join(user, staff);
  GUID own = UserGuid(user);
  GUID group = GuidOf(static_cast<IZARACGroupObj*>(staff));
  GUID other{};
  CoCreateGuid(&other);
  EXPECT_EQ(user->PropChanged(&own, 5), 1);
  EXPECT_EQ(user->PropChanged(&own, 3), 17);
  EXPECT_EQ(user->PropChanged(&other, 3), 0);
  EXPECT_FALSE(user->node_state().refill);
  // Its group's new name: no change of the user, but the memberships are sorted again at the
  // next expansion.
  EXPECT_EQ(user->PropChanged(&group, 3), 0);
  EXPECT_TRUE(user->node_state().refill);
}

// A deleted group's GUID takes Staff out of both users, leaving each with Dev only.
TEST_F(UserNodeTest, ADeletedGroupLeavesTheUsersAndADeletedUserLeavesTheList) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  ZARACGroupObj* dev = manager_->AddGroup(u"Dev");
  Show();
  ZARACUser* bob = list_->Add(u"bob");
  ZARACUser* carol = list_->Add(u"carol");
  for (ZARACUser* user : {bob, carol}) {
    Join(user, staff);
    Join(user, dev);
  }
  GUID group = GuidOf(static_cast<IZARACGroupObj*>(staff));
  log_.clear();
  extensions_->ObjectDeleted(&group);
  EXPECT_EQ(Groups(bob), std::vector<std::string>{"Dev"});
  EXPECT_EQ(Groups(carol), std::vector<std::string>{"Dev"});

  GUID user = UserGuid(bob);
  log_.clear();
  extensions_->ObjectDeleted(&user);
  // A delete reported through the extensions logs "ObjectDeleted" before the list's delete, and
  // the navigator then shows one child.
  EXPECT_EQ(log_, (std::vector<std::string>{"ObjectDeleted", "list Delete bob"}));
  ASSERT_EQ(list_->users.size(), 1u);
  EXPECT_EQ(navigator()->Children(1, list_->node_state().node_id).size(), 1u);
}

// Joining a group the user is already in logs nothing. A second removal still answers S_OK, and
// deleting by the name of a group the user has left answers E_FAIL.
TEST_F(UserNodeTest, TheManagersMembershipReportsAddAndRemoveOnce) {
  ZARACGroupObj* staff = manager_->AddGroup(u"Staff");
  Show();
  ZARACUser* user = list_->Add(u"bob");
  Join(user, staff);
  log_.clear();
  Join(user, staff);  // known already
  EXPECT_TRUE(log_.empty());
  GUID group = GuidOf(static_cast<IZARACGroupObj*>(staff));
  GUID own = UserGuid(user);
  EXPECT_EQ(Groups(user), std::vector<std::string>{"Staff"});
  EXPECT_EQ(user->UserRemovedFromGroup(&group, &own), S_OK);
  EXPECT_TRUE(Groups(user).empty());
  EXPECT_EQ(user->UserRemovedFromGroup(&group, &own), S_OK);
  EXPECT_EQ(user->Delete(Bstr(u"Staff").Get()), E_FAIL);
}

}  // namespace
}  // namespace user_node_test
