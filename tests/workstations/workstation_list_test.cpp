// The list's and the groups' commands (new, delete) with their default names, confirmations and
// audit entries, and the restrictions merged for a workstation from a project's groups.
#include "host/framework_command_ui.h"
#include "idl/zqac_workstn_group_restrictions.h"
#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "tests/workstations/workstations_fixture.h"
#include "workstations/workstation.h"
#include "workstations/workstn_group_restrictions.h"

namespace workstations_test {
namespace {

// Audit entries are logged by the host double with an "audit " prefix before the formatted
// resource text.
std::string Audit(int id, std::initializer_list<FormatArg> args) {
  return "audit " + FormatResourceText(LoadResourceString(id), args);
}

// The node's IZARCommand handles the command, and its HRESULT is returned unchanged.
HRESULT Command(IUnknown* node, LONG command) {
  ComPtr<IZARCommand> commands;
  EXPECT_EQ(ComQuery(node, &commands), S_OK);
  return commands->OnCommand(command);
}

// A default name takes the first number whose name no existing object holds in any letter case.
TEST_F(WorkstationsTest, NewObjectsTakeTheFirstDefaultNameNotInUseInAnyCase) {
  Attach();
  ComPtr<IZARACWorkstnGroup> hall = NewGroup(u"Hall");
  // With "WORKSTATIONGROUP2" taken and Hall renamed to "workstationgroup1", both 1 and 2 are taken
  // case-insensitively, so the third group becomes WorkstationGroup3.
  NewGroup(u"WORKSTATIONGROUP2");
  EXPECT_EQ(hall->put_Name(Bstr(u"workstationgroup1").Get()), S_OK);
  ComPtr<IZARACWorkstnGroup> third = NewGroup();
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"workstationgroup1", "WORKSTATIONGROUP2",
                                                     "WorkstationGroup3"}));
  ComPtr<IZARACWorkstation> first = NewWorkstation(third.Get(), u"PC");
  EXPECT_EQ(first->put_Name(Bstr(u"workstation1").Get()), S_OK);
  // Likewise "workstation1" blocks number 1, so the second workstation becomes Workstation2.
  NewWorkstation(third.Get(), u"");
  EXPECT_EQ(WorkstationNames(third.Get()),
            (std::vector<std::string>{"workstation1", "Workstation2"}));
  std::vector<std::string> added;
  // Only entries whose text contains "added" are kept.
  for (const std::string& entry : host_->Entries("audit")) {
    if (entry.find("added") != std::string::npos) added.push_back(entry);
  }
  // WorkstationGroup1 is added twice because Hall was renamed away from that name before the
  // second group was created, which freed it again.
  EXPECT_EQ(added, (std::vector<std::string>{
                       Audit(IDS_AUDIT_WSGROUP_ADDED, {"WorkstationGroup1"}),
                       Audit(IDS_AUDIT_WSGROUP_ADDED, {"WorkstationGroup1"}),
                       Audit(IDS_AUDIT_WSGROUP_ADDED, {"WorkstationGroup3"}),
                       Audit(IDS_AUDIT_WORKSTATION_ADDED, {"Workstation1", "WorkstationGroup3"}),
                       Audit(IDS_AUDIT_WORKSTATION_ADDED, {"Workstation2", "WorkstationGroup3"}),
                   }));
  // The second audit entry is Hall's rename away from its default name.
  EXPECT_EQ(host_->Entries("audit")[1],
            Audit(IDS_AUDIT_WSGROUP_RENAMED, {"WorkstationGroup1", "Hall"}));
}

TEST_F(WorkstationsTest, CommandsNeedTheCheckOutAndTheRight) {
  Attach();
  ComPtr<IZARACWorkstnGroup> group = NewGroup(u"Hall");
  // With the right withdrawn, every command returns S_FALSE and creates or deletes nothing.
  host_->may_edit = false;
  for (LONG command : {ZARACWorkstationList::kCommandNewGroup}) {
    EXPECT_EQ(Command(static_cast<IZARACWorkstationList*>(list_.Get()), command), S_FALSE);
  }
  for (LONG command : {49223, 49226, 51212}) EXPECT_EQ(Command(group.Get(), command), S_FALSE);
  EXPECT_EQ(GroupNames(), std::vector<std::string>{"Hall"});
  EXPECT_TRUE(WorkstationNames(group.Get()).empty());
}

TEST_F(WorkstationsTest, OutsideTheCheckOutNoLabelIsEditedAndTheListsPropertiesAreGreyed) {
  Attach();
  ComPtr<IZARACWorkstnGroup> group = NewGroup(u"Hall");
  ComPtr<IZARACWorkstation> workstation = NewWorkstation(group.Get(), u"PC1");
  // Refreshing with 0 is the state this test treats as outside the check-out.
  list_->RefreshNodes(0);
  for (IUnknown* node : {static_cast<IUnknown*>(group.Get()),
                         static_cast<IUnknown*>(workstation.Get())}) {
    SCOPED_TRACE(NameOf(node));
    ComPtr<IZARNavigatorLabelEdit> label;
    ASSERT_EQ(ComQuery(node, &label), S_OK);
    LONG allow = 7;
    EXPECT_EQ(label->CanEditLabel(0, &allow), E_FAIL);
    EXPECT_EQ(allow, 0) << "the caller's value is answered, not left";
  }

  // The list has no properties: its menu's item is disabled, not left to the host's default.
  ComPtr<IZARCommand> commands;
  ASSERT_EQ(ComQuery(static_cast<IZARACWorkstationList*>(list_.Get()), &commands), S_OK);
  ComPtr<IUnknown> state;
  // The update returns a state object whose IHostCommandState reports the item as disabled.
  ASSERT_EQ(commands->OnUpdateCommandUI(49229, state.GetAddressOf()), S_OK);
  ComPtr<IHostCommandState> read;
  ASSERT_EQ(ComQuery(state.Get(), &read), S_OK);
  LONG enabled = -1, checked = -1;
  ASSERT_EQ(read->GetState(&enabled, &checked), S_OK);
  EXPECT_EQ(enabled, 0);
  // The command itself does nothing and answers S_FALSE.
  EXPECT_EQ(commands->OnCommand(49229), S_FALSE);
}

// The group as far as a workstation's rename asks it: every name is allowed, in a group of
// that name.
class NamingGroupDouble : public ComObject<NamingGroupDouble, IZARACWorkstationSink> {
 public:
  // The name handed back as the group's name.
  std::u16string group;
  // Every requested name is allowed; only the group's name is written to the out value.
  HRESULT CanChangeName(BSTR, BSTR* out) override {
    *out = Bstr(group).Detach();
    return S_OK;
  }
  HRESULT Delete(BSTR) override { return S_FALSE; }
};

// A group name gives the renamed message naming the group. A parent with an empty name gives the
// ungrouped message. No parent gives the renamed message with an empty group argument.
TEST_F(WorkstationsTest, ARenameOutsideTheNavigatorNamesTheGroupWhenThereIsOne) {
  const struct {
    const char* what;
    bool with_parent;
    std::u16string group;
    std::string audit;
  } cases[] = {
      {"in a group", true, u"Hall", Audit(IDS_AUDIT_WORKSTATION_RENAMED, {"PC1", "PC2", "Hall"})},
      {"in a group without a name", true, u"", Audit(IDS_AUDIT_WORKSTATION_RENAMED_UNGROUPED,
                                                      {"PC1", "PC2"})},
      {"without a group", false, u"", Audit(IDS_AUDIT_WORKSTATION_RENAMED, {"PC1", "PC2", ""})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<NamingGroupDouble> parent;
    ASSERT_EQ(NamingGroupDouble::CreateObject(&parent), S_OK);
    parent->group = c.group;
    ComPtr<ZARACWorkstation> workstation;
    ASSERT_EQ(ZARACWorkstation::CreateObject(&workstation), S_OK);
    // No window is passed; the parent is the double only in the cases that have a parent.
    ASSERT_EQ(workstation->Initialize(nullptr, host_->extensions(),
                                      c.with_parent ? static_cast<IUnknown*>(parent.Get())
                                                    : nullptr),
              S_OK);
    ASSERT_EQ(workstation->put_Name(Bstr(u"PC1").Get()), S_OK);  // its first name: no entry
    // The count after the first naming, so the one entry the second rename adds can be found.
    const size_t audits = host_->Entries("audit").size();
    EXPECT_EQ(workstation->put_Name(Bstr(u"PC2").Get()), S_OK);
    ASSERT_EQ(host_->Entries("audit").size(), audits + 1);
    EXPECT_EQ(host_->Entries("audit").back(), c.audit);
    // Each workstation is shut down before the next case makes its own.
    workstation->Shutdown();
  }
}

// The stream holds two groups both named "Hall" with different GUIDs, each with PC1, so deletion
// must act on the object commanded.
TEST_F(WorkstationsTest, DeletingAsksFirstAndRemovesTheGroupItself) {
  Attach(kWindow);
  // Two groups of one name, as a stream may hold them: the one deleted goes, not its namesake.
  Bytes b;
  b.U32(1).U32(2);
  const GUID first = {1, 0, 0, {0}}, second = {2, 0, 0, {0}};
  for (const GUID& guid : {first, second}) {
    b.Guid(guid).U32(1).U32(1).Guid(guid).Text(u"Hall").U32(0).U32(1).U32(1);
    b.Text(u"PC1").U32(1).Text(u"PC1").U32(0);
  }
  ASSERT_EQ(list_->LoadWorkstations(StreamOf(b.bytes).Get()), S_OK);
  list_->RefreshNodes(1);
  ComPtr<IZARACWorkstnGroup> doomed = Groups()[1];

  // On cancel both groups remain. On OK only the second goes, and the one kept carries the first
  // GUID.
  presenter_.AnswerBox(IDCANCEL, LoadResourceString(IDS_CONFIRM_DELETE_WSGROUP));
  EXPECT_EQ(Command(doomed.Get(), 49223), S_OK);
  EXPECT_EQ(Groups().size(), 2u);
  presenter_.AnswerBox(IDOK, LoadResourceString(IDS_CONFIRM_DELETE_WSGROUP));
  EXPECT_EQ(Command(doomed.Get(), 49223), S_OK);
  ASSERT_EQ(Groups().size(), 1u);
  ComPtr<IZARGUIDIdentification> kept;
  ASSERT_EQ(ComQuery(Groups()[0].Get(), &kept), S_OK);
  GUID guid = first;
  EXPECT_EQ(kept->IsEqualGUID(&guid), S_OK);
  // Exactly one ObjectDeleted notification is recorded.
  EXPECT_EQ(host_->Entries("ObjectDeleted").size(), 1u);

  // A workstation asks with its own texts; without a window it is kept.
  ComPtr<IZARACWorkstation> workstation = FindWorkstation(Groups()[0].Get(), u"PC1");
  presenter_.AnswerBox(IDOK, LoadResourceString(IDS_CONFIRM_DELETE_WORKSTATION));
  // The workstation's deletion is audited with its own name and its group's name.
  EXPECT_EQ(Command(workstation.Get(), 49223), S_OK);
  EXPECT_TRUE(WorkstationNames(Groups()[0].Get()).empty());
  EXPECT_EQ(host_->Entries("audit").back(),
            Audit(IDS_AUDIT_WORKSTATION_DELETED, {"PC1", "Hall"}));
}

TEST_F(WorkstationsTest, RestrictionsComeFromTheListedGroupsHoldingTheWorkstation) {
  Attach();
  // Hall holds PC1 and forbids work online; Press holds PC2 and allows it.
  Bytes b;
  b.U32(1).U32(2);
  const GUID hall = {1, 0, 0, {0}}, press = {2, 0, 0, {0}};
  b.Guid(hall).U32(1).U32(1).Guid(hall).Text(u"Hall").U32(0).U32(1).U32(0);
  b.Text(u"PC1").U32(1).Text(u"PC1").U32(0);
  b.Guid(press).U32(1).U32(1).Guid(press).Text(u"Press").U32(0).U32(1).U32(1);
  b.Text(u"PC2").U32(1).Text(u"PC2").U32(0);
  ASSERT_EQ(list_->LoadWorkstations(StreamOf(b.bytes).Get()), S_OK);
  const auto groups = Groups();
  // Lookup ignores case ("pc2"). Only groups in the list passed are consulted. The cases expect 0
  // when no listed group holds the workstation, even though a fresh target starts at 1.
  const struct {
    const char16_t* workstation;
    std::vector<IZARACWorkstnGroup*> listed;
    LONG online;
  } cases[] = {
      {u"pc2", {groups[0].Get(), groups[1].Get()}, 1},  // only the second holds it
      {u"PC1", {groups[0].Get(), groups[1].Get()}, 0},
      {u"PC2", {groups[0].Get()}, 0},                   // its group is not listed
      {u"PC2", {}, 0},
  };
  for (const auto& c : cases) {
    ComPtr<ZQACWorkStnGroupRestrictions> target;
    ASSERT_EQ(ZQACWorkStnGroupRestrictions::CreateObject(&target), S_OK);
    // The target goes in through `held` as an in/out IUnknown pointer, and the area GUID is passed
    // zeroed.
    IUnknown* held = static_cast<IPersistStream*>(target.Get());
    std::vector<IZARACWorkstnGroup*> listed = c.listed;
    GUID area{};
    EXPECT_EQ(list_->GetPermsFromWkstnGroups(Bstr(c.workstation).Get(),
                                             static_cast<LONG>(listed.size()), listed.data(),
                                             &area, &held),
              S_OK);
    // Starting at -1 makes a get that writes nothing fail the comparison.
    LONG online = -1;
    target->get_SR_Online(&online);
    EXPECT_EQ(online, c.online) << Utf16ToUtf8(c.workstation) << " " << listed.size();
  }
}

}  // namespace
}  // namespace workstations_test
