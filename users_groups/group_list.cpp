/*
 * Runs the Groups node's lifecycle, its commands and the adding and removing of groups. A group
 * enters through AddGroup, the new-group command (AdoptNamed) or CreateDefaultGroups. In each case
 * it is appended to groups_, initialized with the list's window, framework sink and extensions,
 * and reindexed so that its GUID and folded name can be looked up. Remove takes a group out of the
 * list before it audits, leaves the navigator and shuts the group down; Drop only shuts it down.
 * COM entry points set the extension's module state first.
 */
#include "users_groups/group_list.h"

#include <algorithm>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_guid_identification.h"
#include "manager/audit_writer.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

HRESULT ZARACGroupList::Initialize(HWND window, IZARFrameWorkSink* sink,
                                   IGdxExtensions* extensions, IUnknown*) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  return S_OK;
}

HRESULT ZARACGroupList::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACGroupList::ShutdownParts() {
  // The snapshot is taken before Clear, so the loop keeps each link counted while a group shuts
  // down, and a callback from that group finds the list already empty.
  const auto groups = Groups();
  groups_.Clear();
  for (const auto& group : groups) group->ShutdownNode();
}

HRESULT ZARACGroupList::AddGroup(IZARACGroup_Priv* group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_POINTER;
  // The group is appended before Initialize but reindexed only after it, so the index reads the
  // GUID and name of an initialized group.
  const uint64_t order = Append(group);
  InitializeGroup(group);
  Reindex(order);
  return S_OK;
}

void ZARACGroupList::InitializeGroup(IZARACGroup_Priv* group) {
  const NodeState& node = node_state();
  group->Initialize(node.window(), node.framework().Get(), node.extensions().Get(), NodeUnknown());
}

uint64_t ZARACGroupList::AdoptNamed(IZARACGroup_Priv* group, BSTR name) {
  // Initialize and SetName both run before Append, so the name is set while the group is not yet
  // in groups_.
  InitializeGroup(group);
  group->SetName(name);
  const uint64_t order = Append(group);
  Reindex(order);
  return order;
}

HRESULT ZARACGroupList::AddToNavigator(LONG tab, LONG parent_id, LONG image_list) {
  return AddListToNavigator(tab, parent_id, image_list);
}

HRESULT ZARACGroupList::RemoveFromNavigator() { return RemoveListChildren(); }

NodeList ZARACGroupList::ChildNodes() {
  NodeList children;
  children.reserve(groups_.size());
  // The links go out in list order; each one stays counted by the returned list.
  for (const auto& [order, group] : groups_) children.emplace_back(group.link);
  return children;
}

HRESULT ZARACGroupList::Label(BSTR* name) {
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_GROUPS)).Detach();
  // A null result from BstrFromUtf8 is reported as E_OUTOFMEMORY.
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

bool ZARACGroupList::HandlesCommand(LONG command) const {
  return command == kCommandHelp || command == kCommandNewGroup;
}

bool ZARACGroupList::CommandEnabled(LONG command) {
  // New Group follows the node's edit permission; help and every other command stay enabled.
  return command == kCommandNewGroup ? node_state().EditAllowed() : true;
}

HRESULT ZARACGroupList::RunCommand(LONG command) {
  if (command == kCommandNewGroup) return NewGroup();
  return NavigatorNode::RunCommand(command);
}

HRESULT ZARACGroupList::NewGroup() {
  ComPtr<IZARACGroup_Priv> group;
  // A failed creation is not reported: the command does nothing and still returns S_OK.
  if (FAILED(CreateInProcess(CLSID_ZARACGroup, &group)) || !group) return S_OK;
  const std::string name = NextDefaultName();
  // The entry is written before the name is tried: a refused name leaves the group unnamed.
  Audit(IDS_AUDIT_GROUP_ADDED, name);
  ComPtr<GroupLink> link = groups_.at(AdoptNamed(group.Get(), BstrFromUtf8(name).Get())).link;
  NodeState& node = state();
  // When the children are already in the navigator, only the new link is added. Otherwise all
  // children go in at once, the new group among them.
  if (node.children_added) {
    link->AddToNavigator(node.tab, node.node_id, node.image_list);
  } else {
    node.AddChildren(ChildNodes());
  }
  group->Select();
  GUID guid{};
  // The -1 notice goes out only when the new group's GUID can be read and the extensions give
  // IGdxExtPropNotify.
  if (SUCCEEDED(GroupGuid(group.Get(), &guid))) {
    ComPtr<IGdxExtPropNotify> notify;
    if (node.extensions() && SUCCEEDED(ComQuery(node.extensions().Get(), &notify))) {
      notify->PropChanged(&guid, -1);
    }
  }
  // The user names the new group in place.
  ComPtr<IZARCommand> command;
  if (SUCCEEDED(ComQuery(group.Get(), &command))) command->OnCommand(kCommandRename);
  return S_OK;
}

std::string ZARACGroupList::NextDefaultName() {
  const std::string format = LoadResourceString(IDS_NEW_GROUP_NAME);
  std::string name;
  // Among one more numbers than there are groups one is free, unless the text ignores the
  // number; then the last try stands and the name check refuses it.
  for (size_t tries = 0; tries <= groups_.size(); ++tries) {
    // The counter rises before each try and is never reset. Example: with two groups and the
    // counter at 0, the tries produce 1, 2 and 3; if names 1 and 2 are taken, 3 is used and the
    // counter stays at 3.
    name = FormatResourceText(format, {++new_group_counter_});
    if (!NameTaken(name)) break;
  }
  return name;
}

HRESULT ZARACGroupList::CreateDefaultGroups() {
  ModuleStateScope scope(ExtensionModuleState());
  // Admin comes first, then Everyone. Unlike NewGroup, a failed creation returns E_FAIL, and a
  // group already made stays in the list.
  for (eResetType preset : {ertAdmin, ertEveryone}) {
    ComPtr<IZARACGroup_Priv> group;
    if (FAILED(CreateInProcess(CLSID_ZARACGroup, &group)) || !group) return E_FAIL;
    const uint64_t order = Append(group.Get());
    InitializeGroup(group.Get());
    // Reindexing after Reset lets the index hold the GUID and name that the preset gave.
    group->Reset(preset);
    Reindex(order);
  }
  return S_OK;
}

HRESULT ZARACGroupList::GetGroupPriv(BSTR group, IZARACGroup_Priv** found) {
  ModuleStateScope scope(ExtensionModuleState());
  if (found == nullptr) return E_POINTER;
  *found = nullptr;
  // The look-up ignores ASCII case, and an empty name finds nothing, so both an empty and an
  // unknown name return S_FALSE.
  ComPtr<GroupLink> link = FindByName(Utf8FromBstr(group));
  if (!link) return S_FALSE;
  *found = link->node();
  (*found)->AddRef();
  return S_OK;
}

HRESULT ZARACGroupList::UserAddedToGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  ForwardMembership(&IZARACGroup_Priv::UserAddedToGroup, group, user);
  return S_OK;
}

HRESULT ZARACGroupList::UserRemovedFromGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  ForwardMembership(&IZARACGroup_Priv::UserRemovedFromGroup, group, user);
  return S_OK;
}

void ZARACGroupList::ForwardMembership(HRESULT (IZARACGroup_Priv::*change)(GUID*, GUID*),
                                       GUID* group, GUID* user) {
  // GUIDs are unique in the list: "every group of that GUID" is the one the index names.
  if (group == nullptr) return;
  const uint64_t* order = groups_.OrderOfGuid(*group);
  if (order == nullptr) return;
  ComPtr<GroupLink> link = groups_.at(*order).link;
  (link->node()->*change)(group, user);
}

HRESULT ZARACGroupList::Delete(BSTR group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_FAIL;
  const std::u16string_view wanted(group, SysStringLen(group));
  // The candidates share the folded name; only an exact, case-sensitive match of the current
  // UTF-16 name is removed. Example: Delete("hall") does not remove "Hall".
  for (uint64_t order : NamedLike(Utf8FromBstr(group))) {
    Bstr name;
    groups_.at(order).link->node()->GetName(name.Out());
    if (!name.IsNull() && name.View() == wanted) return Remove(order);
  }
  return E_FAIL;
}

HRESULT ZARACGroupList::RemoveGroupNode(IUnknown* node) {
  ModuleStateScope scope(ExtensionModuleState());
  // The node is matched by its COM identity, so any interface pointer of the group finds it.
  const uint64_t* order = groups_.OrderOfIdentity(IdentityOf(node));
  return order != nullptr ? Remove(*order) : E_FAIL;
}

HRESULT ZARACGroupList::FindGroupByGuid(const GUID* guid, IZARACGroupObj** group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_POINTER;
  *group = nullptr;
  // A null GUID is answered like an unknown one: S_FALSE with a null result.
  const uint64_t* order = guid != nullptr ? groups_.OrderOfGuid(*guid) : nullptr;
  if (order == nullptr) return S_FALSE;
  groups_.at(*order).link->node()->GetGroupObject(group);
  // A group without a record object also gives S_FALSE.
  return *group != nullptr ? S_OK : S_FALSE;
}

HRESULT ZARACGroupList::Remove(uint64_t order) {
  // Out of the list first: the node's own steps below may call back into the list.
  ComPtr<GroupLink> held;
  // An order already taken out gives E_FAIL, so a second Remove of the same group does nothing.
  if (!TakeOut(order, &held)) return E_FAIL;
  Audit(IDS_AUDIT_GROUP_DELETED, GroupName(held->node()));
  // The group is taken off the navigator only when the list has a tab.
  if (node_state().tab != 0) held->RemoveFromNavigator();
  held->ShutdownNode();
  return S_OK;
}

void ZARACGroupList::Drop(uint64_t order) {
  ComPtr<GroupLink> held;
  if (TakeOut(order, &held)) held->ShutdownNode();
}

void ZARACGroupList::Audit(int message_id, std::string_view name) {
  // The resource text takes the group's name and is written under the users-and-groups audit title
  // and source.
  WriteAuditEntry(FormatResourceText(LoadResourceString(message_id), {name}),
                  node_state().extensions().Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
}

std::string ZARACGroupList::GroupName(IZARACGroup_Priv* group) {
  Bstr name;
  group->GetName(name.Out());
  return Utf8FromBstr(name.Get());
}

HRESULT ZARACGroupList::GroupGuid(IZARACGroup_Priv* group, GUID* guid) {
  ComPtr<IZARACGroupObj> record;
  // A failure at either step is returned as it is, and `guid` is left unwritten.
  if (HRESULT hr = group->GetGroupObject(record.GetAddressOf()); FAILED(hr)) return hr;
  ComPtr<IZARGUIDIdentification> identification;
  if (HRESULT hr = ComQuery(record.Get(), &identification); FAILED(hr)) return hr;
  return identification->GetGUID(guid);
}
