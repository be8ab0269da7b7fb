// A project's Groups node: set-up, the navigator, the group menu and its commands, deletion,
// the events, the audit trail and the rights within the project.
#include "tests/users_groups/project_groups_fixture.h"

#include <algorithm>
#include <cstdio>

#include "platform/resources/menu.h"

namespace project_groups_test {
namespace {

// A class factory that always fails with E_OUTOFMEMORY after clearing the out pointer;
// FailingNodeFactoryAddsAndAuditsNothing installs it for the group node class.
HRESULT FailToCreateNode(IUnknown*, REFIID, void** object) {
  *object = nullptr;
  return E_OUTOFMEMORY;
}

std::string MenuText(HMENU menu, int position) {
  char text[128] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// The group sub-menu's items as "id text".
std::vector<std::string> GroupMenuItems(HMENU popup) {
  EXPECT_EQ(GetMenuItemCount(popup), 1);
  EXPECT_EQ(MenuText(popup, 0), "Add Group");
  HMENU groups = GetSubMenu(popup, 0);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(groups); ++i) {
    items.push_back(std::to_string(GetMenuItemID(groups, i)) + " " + MenuText(groups, i));
  }
  return items;
}

// Each case removes one host service from an otherwise complete framework and expects Initialize
// to refuse with E_UNEXPECTED.
TEST_F(ProjectGroupsTest, InitializeNeedsEveryHostService) {
  struct Case {
    const char* what;
    void (*change)(FrameworkConfig*, ExtensionClasses*);
    HRESULT expected;
  } cases[] = {
      {"no login service", [](FrameworkConfig* c, ExtensionClasses*) { c->gdx_local = nullptr; },
       E_UNEXPECTED},
      {"no help", [](FrameworkConfig* c, ExtensionClasses*) { c->help = false; }, E_UNEXPECTED},
      {"no inspector", [](FrameworkConfig* c, ExtensionClasses*) { c->property_inspector = false; },
       E_UNEXPECTED},
      {"no node class",
       [](FrameworkConfig*, ExtensionClasses* classes) { classes->Remove(CLSID_ZARACGroupNode); },
       E_UNEXPECTED},
  };
  // gdx_local is set before `change` runs, so the first case can clear it; every case builds and
  // shuts down its own framework.
  for (const Case& c : cases) {
    FrameworkConfig config;
    config.gdx_local = static_cast<IGdxExtensions*>(local_.Get());
    c.change(&config, classes_.get());
    std::unique_ptr<Framework> framework;
    ASSERT_EQ(Framework::Create(config, &framework), S_OK);
    ComPtr<ZARACGroupNodeMgr> mgr;
    ASSERT_EQ(ZARACGroupNodeMgr::CreateObject(&mgr), S_OK);
    EXPECT_EQ(mgr->Initialize(framework->sink(),
                              static_cast<IZARNavigatorTree2*>(framework->navigator())),
              c.expected)
        << c.what;
    mgr->Shutdown();
    framework->Shutdown();
  }
  // The "no node class" case removed the class from the shared classes_, so it is put back before
  // the fixture's own manager is used again.
  classes_->Replace(CLSID_ZARACGroupNode, &ZARACGroupNode::CreateInstance);
  // A navigator without the tree interface: its query's answer.
  ComPtr<ZARACGroupNodeMgr> mgr;
  ASSERT_EQ(ZARACGroupNodeMgr::CreateObject(&mgr), S_OK);
  EXPECT_EQ(mgr->Initialize(framework_->sink(), static_cast<IGdxExtensions*>(local_.Get())),
            E_NOINTERFACE);
}

TEST_F(ProjectGroupsTest, BothClassesAnswerTheirInterfaces) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ComPtr<ZARACGroupNode> node = NodeAt(0);
  const IID mgr_interfaces[] = {
      IidOf<IZARACGroupNodeMgr>(),          IidOf<IZARACGroupNodeParent>(),
      IidOf<IZARNavigatorNode>(),           IidOf<IZARNavigatorNodeEvents>(),
      IidOf<IZARCommand>(),                 IidOf<IZARCommand2>(),
      IidOf<IPersistStream>(),              IidOf<IConnectionPointContainer>(),
      IidOf<IZARPropertyContainerSource>(), IidOf<IZARPropertyContainerSource2>()};
  const IID node_interfaces[] = {IidOf<IZARACGroupNode>(),   IidOf<IZARNavigatorNode>(),
                                 IidOf<IZARNavigatorNodeEvents>(), IidOf<IZARCommand>(),
                                 IidOf<IZARCommand2>(),      IidOf<IGdxExtPropNotify>(),
                                 IidOf<IZARDispatchNotify>()};
  for (const IID& iid : mgr_interfaces) {
    ComPtr<IUnknown> found;
    EXPECT_EQ(mgr_->QueryInterface(iid, found.ReleaseAndGetVoidAddress()), S_OK)
        << FormatGuid(iid);
  }
  for (const IID& iid : node_interfaces) {
    ComPtr<IUnknown> found;
    EXPECT_EQ(node->QueryInterface(iid, found.ReleaseAndGetVoidAddress()), S_OK)
        << FormatGuid(iid);
  }
  CLSID clsid{};
  EXPECT_EQ(mgr_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACGroupNodeMgr);
  ComPtr<IZARIDispatchContainer> container;
  // No property container is offered (S_FALSE), and the manager reports itself read-only.
  EXPECT_EQ(mgr_->GetPropertyContainer(container.GetAddressOf()), S_FALSE);
  EXPECT_EQ(mgr_->IsReadOnly(), S_OK);
}

// With status 1, the Groups node sits below the project and the groups below it in sorted order.
// After Shutdown only the project remains. With a first argument of 0, the groups go directly
// below the project and use image 2.
TEST_F(ProjectGroupsTest, GroupsGoBelowTheShownNodeOrTheProject) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddGroup(admins_, FALSE), S_OK);
  Show();
  ASSERT_NE(MgrId(), 0);
  EXPECT_EQ(Shown(project_->id), std::vector<std::u16string>{u"Groups"});
  EXPECT_EQ(Shown(MgrId()), (std::vector<std::u16string>{u"Administrators", u"Staff"}));
  EXPECT_EQ(navigator()->Find(MgrId())->image, 1);

  ASSERT_EQ(mgr_->Shutdown(), S_OK);
  EXPECT_TRUE(Shown(project_->id).empty());
  EXPECT_EQ(navigator()->node_count(), 1u);

  ASSERT_EQ(mgr_->Initialize(framework_->sink(), NavigatorUnknown()), S_OK);
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddToNavigator(0, kTab, project_->id), S_OK);
  EXPECT_EQ(Shown(project_->id), std::vector<std::u16string>{u"Staff"});
  EXPECT_EQ(navigator()->Find(navigator()->Children(kTab, project_->id)[0])->image, 2);
}

TEST_F(ProjectGroupsTest, GetGroupsHandsOutEveryNode) {
  Variant none;
  // No groups gives S_OK with an empty variant rather than an error; a null out pointer gives
  // E_INVALIDARG.
  ASSERT_EQ(mgr_->GetGroups(none.Get()), S_OK);
  EXPECT_EQ(none->vt, VT_EMPTY);
  EXPECT_EQ(mgr_->GetGroups(nullptr), E_INVALIDARG);

  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Staff"});
  ASSERT_EQ(mgr_->AddGroup(ops_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);  // never searched: listed twice
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"Staff", u"Operators", u"Staff"}));
  // The duplicate is a separate node, not a second reference to the first one.
  EXPECT_NE(NodeAt(0).Get(), NodeAt(2).Get());
}

// Sorting is case-sensitive by character code: "admins" comes after "Staff" because 'a' (0x61)
// sorts after 'S' (0x53), so it is numbered 51304.
TEST_F(ProjectGroupsTest, MenuListsTheDataSetsGroupsSortedAndAddsOne) {
  manager_->Add(4, u"admins");
  ASSERT_EQ(mgr_->AddGroup(admins_, FALSE), S_OK);
  Show();
  std::vector<std::string> items;
  LONG pick = 0;
  navigator()->SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) {
    items = GroupMenuItems(menu);
    return pick;
  });
  ASSERT_EQ(navigator()->RightClick(MgrId(), 0, 0), S_OK);
  EXPECT_EQ(items, (std::vector<std::string>{"51301 Administrators", "51302 Operators",
                                             "51303 Staff", "51304 admins"}));
  EXPECT_EQ(Enabling(mgr_.Get(), 51301), 0);  // listed already
  EXPECT_EQ(Enabling(mgr_.Get(), 51303), 1);
  // 51305 lies past the four listed names, so the manager leaves it unanswered and OnCommand
  // returns S_FALSE.
  EXPECT_EQ(Enabling(mgr_.Get(), 51305), -1);
  EXPECT_EQ(mgr_->OnCommand(51305), S_FALSE);

  // Choosing 51303 (Staff) adds the group, fires OnGroupAdded, and then writes the audit line, in
  // that order.
  pick = 51303;
  ASSERT_EQ(navigator()->RightClick(MgrId(), 0, 0), S_OK);
  EXPECT_EQ(Shown(MgrId()), (std::vector<std::u16string>{u"Administrators", u"Staff"}));
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "added Staff tab 2",
                      "audit Project Group Added | Group \"Staff\" was added to project "
                      "\"Apollo\". | Apollo | Project Access Control"}));

  // Rebuilt at each menu: without groups only the placeholder.
  manager_->groups.clear();
  pick = 0;
  ASSERT_EQ(navigator()->RightClick(MgrId(), 0, 0), S_OK);
  EXPECT_EQ(items, std::vector<std::string>{"51300 (no groups)"});
  EXPECT_EQ(mgr_->OnCommand(51301), S_FALSE);

  // A failing group list from the manager is passed straight back from OnContextMenu.
  manager_->list_answer = E_ACCESSDENIED;
  EXPECT_EQ(mgr_->OnContextMenu(MgrId(), 0, 0), E_ACCESSDENIED);
}

// More groups than an outside caller's array holds: the project's stream finds each of them,
// and the add menu offers the first 1,024 the list hands out.
TEST_F(ProjectGroupsTest, PastAnOutsideCallersArrayEveryGroupLoadsAndTheMenuTakesTheFirst) {
  constexpr uint32_t kLast = 1103;
  for (uint32_t n = 4; n <= kLast; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "G%04u", n);
    manager_->Add(n, Utf8ToUtf16(name));
  }
  // A record naming two groups, the last added and Staff; Listed shows they load in stream order.
  const std::vector<uint8_t> stream =
      RecordBytes().U16(1).U32(2).Raw(GuidBytes(kLast)).Raw(GuidBytes(2)).get();
  ASSERT_EQ(mgr_->Load(StreamOf(stream).Get()), S_OK);
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{u"G1103", u"Staff"}));

  Show();
  std::vector<std::string> items;
  navigator()->SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) {
    items = GroupMenuItems(menu);
    return 0;
  });
  ASSERT_EQ(navigator()->RightClick(MgrId(), 0, 0), S_OK);
  ASSERT_EQ(items.size(), 1024u);
  EXPECT_EQ(items.front(), "51301 Administrators");
  EXPECT_EQ(items[1022], "52323 Operators");
  EXPECT_EQ(items.back(), "52324 Staff");
  EXPECT_EQ(items[1021], "52322 G1024") << "the first 1,024 of the list, sorted";
}

// Adding from the menu and removing a group node need EditProjectList and the project checked
// out here (1) or 6; the command itself asks again, so a host that skips the state changes
// nothing either.
TEST_F(ProjectGroupsTest, AddAndRemoveNeedTheRightAndTheCheckOut) {
  // Only statuses 1 and 6 with the EditProjectList right enable adding and removing; every other
  // combination disables both.
  struct Case {
    LONG status;
    bool right;
    bool enabled;
  } cases[] = {{0, true, false},  {1, true, true},   {2, true, false}, {4, true, false},
               {6, true, true},   {1, false, false}, {6, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " right " << c.right);
    // Shutdown and re-initialization give each case an empty list before the two groups are added
    // again.
    mgr_->Shutdown();
    ASSERT_EQ(mgr_->Initialize(framework_->sink(), NavigatorUnknown()), S_OK);
    ASSERT_EQ(mgr_->AddGroup(admins_, FALSE), S_OK);
    ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
    manager_->edit_project_list = c.right;
    Show(c.status);
    // After this menu build, 51302 is Operators: the sorted list is Administrators 51301,
    // Operators 51302, Staff 51303.
    OpenMenu();
    log_.clear();

    EXPECT_EQ(mgr_->CanAddDeleteGroups(), c.enabled ? S_OK : E_FAIL);
    EXPECT_EQ(Enabling(mgr_.Get(), 51302), c.enabled ? 1 : 0);  // Operators
    ComPtr<ZARACGroupNode> admins = NodeAt(0), staff = NodeAt(1);
    EXPECT_EQ(Enabling(admins.Get(), 49223), 0);  // never the administrators group
    EXPECT_EQ(Enabling(staff.Get(), 49223), c.enabled ? 1 : 0);
    // Properties stays enabled and Help stays unanswered whatever the status or right.
    EXPECT_EQ(Enabling(staff.Get(), 49229), 1);
    EXPECT_EQ(Enabling(mgr_.Get(), 49229), 1);
    EXPECT_EQ(Enabling(mgr_.Get(), 49245), -1);

    // The administrators group is never removed by this command, even in cases where Staff can be.
    EXPECT_EQ(static_cast<IZARCommand2*>(admins.Get())->OnCommand(49223), S_FALSE);
    EXPECT_EQ(static_cast<IZARCommand2*>(staff.Get())->OnCommand(49223),
              c.enabled ? S_OK : S_FALSE);
    EXPECT_EQ(mgr_->OnCommand(51302), c.enabled ? S_OK : S_FALSE);
    EXPECT_EQ(Listed(), c.enabled
                            ? (std::vector<std::u16string>{u"Administrators", u"Operators"})
                            : (std::vector<std::u16string>{u"Administrators", u"Staff"}));
    EXPECT_EQ(log_.size(), c.enabled ? 4u : 0u);  // can delete, removed; added, audit
  }
}

// An unknown GUID gives E_FAIL. A veto (S_FALSE) keeps the group and logs only the question. A
// failed audit write does not stop the deletion, but no audit line appears.
TEST_F(ProjectGroupsTest, DeletionAnnouncedAuditedOrVetoed) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  Show();
  GUID staff = GroupGuid(2), unknown = GroupGuid(9);
  EXPECT_EQ(mgr_->DeleteGroupNode(&unknown), E_FAIL);

  sink_->delete_answer = S_FALSE;
  EXPECT_EQ(mgr_->DeleteGroupNode(&staff), S_FALSE);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Staff"});
  EXPECT_EQ(log_, std::vector<std::string>{"can delete Staff"});

  log_.clear();
  sink_->delete_answer = S_OK;
  local_->settings_answer = E_ACCESSDENIED;  // the audit trail cannot be written
  EXPECT_EQ(mgr_->DeleteGroupNode(&staff), S_OK);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(Shown(MgrId()).empty());
  EXPECT_EQ(log_, std::vector<std::string>{"can delete Staff"});
}

// Two deletions take place with a single settings lookup. The first logs no audit line while
// audit_enabled is 0; the second, after it is set to 1, does.
TEST_F(ProjectGroupsTest, AuditSettingsAreLookedUpOnceAndHonoured) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddGroup(ops_, FALSE), S_OK);
  Show();
  local_->audit_enabled = 0;
  ComPtr<ZARACGroupNode> staff = NodeAt(0);
  ASSERT_EQ(static_cast<IZARCommand2*>(staff.Get())->OnCommand(49223), S_OK);
  EXPECT_EQ(log_, std::vector<std::string>{"can delete Staff"});
  local_->audit_enabled = 1;
  GUID ops = GroupGuid(3);
  ASSERT_EQ(mgr_->DeleteGroupNode(&ops), S_OK);
  EXPECT_EQ(log_.back(),
            "audit Project Group Removed | Group \"Operators\" was removed from project "
            "\"Apollo\". | Apollo | Project Access Control");
  EXPECT_EQ(local_->settings_lookups, 1);
}

// When the node factory fails, both the menu command and AddGroup with the flag set return its
// E_OUTOFMEMORY, and no group, event or audit line is left behind.
TEST_F(ProjectGroupsTest, FailingNodeFactoryAddsAndAuditsNothing) {
  mgr_->Shutdown();
  classes_->Replace(CLSID_ZARACGroupNode, &FailToCreateNode);
  ASSERT_EQ(mgr_->Initialize(framework_->sink(), NavigatorUnknown()), S_OK);
  Show();
  OpenMenu();
  EXPECT_EQ(mgr_->OnCommand(51303), E_OUTOFMEMORY);
  EXPECT_EQ(mgr_->AddGroup(staff_, TRUE), E_OUTOFMEMORY);
  EXPECT_TRUE(Listed().empty());
  EXPECT_TRUE(log_.empty());
}

// With no groups the call returns S_FALSE without calling the manager; the 0x1 value detects any
// write to the out pointer.
TEST_F(ProjectGroupsTest, PermsComeFromEveryListedGroup) {
  Bstr user(u"bob");
  GUID area = IidOf<IZARACPermsLMManager>();
  IUnknown* untouched = reinterpret_cast<IUnknown*>(0x1);
  EXPECT_EQ(mgr_->GetPermsForUser(user.Get(), &area, &untouched), S_FALSE);
  EXPECT_EQ(untouched, reinterpret_cast<IUnknown*>(0x1));
  EXPECT_TRUE(manager_->perms_calls.empty());

  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddGroup(ops_, FALSE), S_OK);
  IUnknown* perms = nullptr;
  EXPECT_EQ(mgr_->GetPermsForUser(user.Get(), &area, &perms), S_OK);
  // The manager receives the user followed by every listed name in list order, one space before
  // each name.
  EXPECT_EQ(manager_->perms_calls.back(), "bob: Staff Operators");

  // Past the 1,024 entries of an outside caller's array.
  for (int i = 0; i < 1100; ++i) ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddGroup(admins_, FALSE), S_OK);
  EXPECT_EQ(mgr_->GetPermsForUser(user.Get(), &area, &perms), S_OK);
  EXPECT_TRUE(manager_->perms_calls.back().ends_with("Staff Administrators"));
  EXPECT_EQ(std::count(manager_->perms_calls.back().begin(), manager_->perms_calls.back().end(),
                       ' '),
            1103);
}

// Clicking a group node raises the selection event, shows that single group read-only in the
// inspector with the node as its notify target, and requests help topic 3211.
TEST_F(ProjectGroupsTest, SelectionShowsTheGroupReadOnly) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  Show();
  ComPtr<ZARACGroupNode> staff = NodeAt(0);
  LONG staff_id = 0;
  staff->GetNodeID(&staff_id);
  navigator()->Click(staff_id);
  EXPECT_EQ(log_, std::vector<std::string>{"selected tab 2"});
  EXPECT_EQ(framework_->inspector()->object_count(), 1u);
  EXPECT_TRUE(framework_->inspector()->read_only());
  EXPECT_EQ(framework_->inspector()->notify(), static_cast<IZARDispatchNotify*>(staff.Get()));
  EXPECT_EQ(framework_->help()->requests().back().topic, 3211);

  // Selecting the manager node empties the inspector, changes the help topic, and adds one more
  // selection line to the log.
  EXPECT_EQ(mgr_->OnSelect(MgrId()), S_OK);
  EXPECT_EQ(framework_->inspector()->object_count(), 0u);
  EXPECT_EQ(framework_->help()->requests().back().topic, 3201);
  EXPECT_EQ(log_.size(), 2u);

  // Property help: the name and the description only.
  EXPECT_EQ(staff->UpdateContextIdInfo(nullptr, 4), S_OK);
  EXPECT_EQ(framework_->help()->requests().back().topic, 3001);
  EXPECT_EQ(staff->UpdateContextIdInfo(nullptr, 5), E_FAIL);

  // The group node's properties command is the manager node's.
  EXPECT_EQ(static_cast<IZARCommand2*>(staff.Get())->OnCommand(49229), S_OK);
  EXPECT_EQ(framework_->tool_manager()->shown().back(), kToolPropertyInspector);
}

// A property-3 change on any group GUID redraws the list from the group records, so the rename
// re-sorts Staff as Zeta after Operators; property 4 is not handled. ObjectDeleted on the node's
// own GUID removes it from both the list and the navigator.
TEST_F(ProjectGroupsTest, GroupNodeFollowsItsRecord) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  ASSERT_EQ(mgr_->AddGroup(ops_, FALSE), S_OK);
  Show();
  ComPtr<ZARACGroupNode> staff = NodeAt(0);
  GUID other = GroupGuid(7);
  staff_->name = u"Zeta";
  EXPECT_EQ(staff->PropChanged(&other, 3), S_OK);  // any group's rename redraws the list
  EXPECT_EQ(Shown(MgrId()), (std::vector<std::u16string>{u"Operators", u"Zeta"}));
  EXPECT_EQ(staff->PropChanged(&other, 4), S_FALSE);

  GUID staff_guid = GroupGuid(2);
  EXPECT_EQ(staff->ObjectDeleted(&staff_guid), S_OK);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Operators"});
  EXPECT_EQ(Shown(MgrId()), std::vector<std::u16string>{u"Operators"});
}

TEST_F(ProjectGroupsTest, GroupNodeMenuOffersRemoveAndProperties) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  Show();
  std::vector<std::string> items;
  navigator()->SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      items.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + MenuText(menu, i));
    }
    // The chooser picks Remove after recording the items, so the right-click also removes the
    // group.
    return 49223;
  });
  // The only child of the Groups node is the Staff node.
  LONG staff_id = navigator()->Children(kTab, MgrId())[0];
  EXPECT_EQ(navigator()->RightClick(staff_id, 0, 0), S_OK);
  EXPECT_EQ(items, (std::vector<std::string>{"49223 Remove from Project", "49229 Properties"}));
  EXPECT_TRUE(Listed().empty());
}

// LoadXML with no document replaces the list with Administrators alone; when the manager's list
// call fails, the error is returned and the list is left as it was.
TEST_F(ProjectGroupsTest, LoadXmlWithoutGroupsGivesTheAdministratorsGroup) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  EXPECT_EQ(mgr_->LoadXML(nullptr), S_OK);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Administrators"});
  manager_->list_answer = E_ACCESSDENIED;
  EXPECT_EQ(mgr_->LoadXML(nullptr), E_ACCESSDENIED);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Administrators"});
}

TEST_F(ProjectGroupsTest, CreateDefaultGroupsAddsOnlyTheAdministratorsGroup) {
  EXPECT_EQ(mgr_->CreateDefaultGroups(), S_OK);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Administrators"});
  // Points the manager's administrators GUID at an id no group has; a second call still leaves one
  // Administrators entry and adds nothing.
  manager_->admins = GroupGuid(99);
  EXPECT_EQ(mgr_->CreateDefaultGroups(), S_OK);
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Administrators"});
}

}  // namespace
}  // namespace project_groups_test
