/*
 * Keeps the member nodes of one group's Users node: each member is a shadow node made for a user
 * record, held in members_ in arrival order and in by_guid_ by the user's GUID, with
 * foreign_members_ counting nodes not of the extension's own shadow class. Members come only from
 * the manager's UserAddedToGroup notices or from the context menu of the data set's users, and
 * every add reports the membership back to the manager. A removal takes the member out of both
 * containers before it leaves the navigator and is shut down. Look-ups, the caller's user array
 * and the child nodes are all served from these containers.
 */
#include "users_groups/user_list_shadow.h"

#include <algorithm>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_list_results.h"
#include "idl/zar_user_lookup.h"
#include "manager/audit_writer.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/resources/menu.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "users_groups/membership_changes.h"
#include "users_groups/record_identity.h"
#include "users_groups/user_shadow.h"

namespace {

// Help topics: the companion pane's by the parent group, the help command's always the same.
constexpr LONG kAdminGroupUsersTopic = 3480;
constexpr LONG kEveryoneGroupUsersTopic = 3470;
constexpr LONG kUsersTopic = 3220;

// The id of the menu's "no user" item, handled but never enabled.
constexpr LONG kNoUserItem = static_cast<LONG>(ID_CMD_DYNAMIC_PLACEHOLDER);
constexpr LONG kNewGroup = static_cast<LONG>(ID_CMD_NEW_GROUP);

// Only when every member is of this class does ChildrenShowing narrow a notice to one node.
bool IsOwnMemberNode(IZARACUserShadow_Priv* node) {
  return dynamic_cast<ZARACUserShadow*>(node) != nullptr;
}

void WriteMembershipAudit(UINT text_id, std::u16string_view user, std::u16string_view group,
                          IGdxExtensions* extensions) {
  WriteAuditEntry(FormatResourceText(LoadResourceString(static_cast<int>(text_id)), {user, group}),
                  extensions, IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
}

}  // namespace

HRESULT ZARACUserListShadow::Initialize(HWND window, IZARFrameWorkSink* sink,
                                        IGdxExtensions* extensions, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  // A parent without the group interface leaves group_ null: the name is then empty,
  // GetParentGroupObj fails and SelectedInNavigator returns E_FAIL.
  ComQuery(parent, &group_);
  return S_OK;
}

HRESULT ZARACUserListShadow::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACUserListShadow::ShutdownParts() {
  // Swapped out first, so any call back during a member's shutdown finds no members.
  std::vector<Member> members;
  members.swap(members_);
  by_guid_.clear();
  foreign_members_ = 0;
  NoteMembershipChange();
  for (const Member& member : members) member.link->ShutdownNode();
  menu_users_.clear();
  group_ = nullptr;
}

// Members arrive only through the manager's notices.
HRESULT ZARACUserListShadow::AddUserShadow(IZARACUserShadow_Priv*) { return S_OK; }

HRESULT ZARACUserListShadow::UserAddedToGroup(GUID*, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  // A null user and a repeated notice for a member already held are both ignored.
  if (user == nullptr || by_guid_.contains(*user)) return S_OK;
  // Found in the user list itself: a capped copy of the whole list would miss users beyond it.
  ComPtr<IZARUserLookup> lookup;
  // Without the lookup on the manager, the notice adds nothing.
  if (FAILED(ComQuery(node_state().manager().Get(), &lookup))) return S_OK;
  ComPtr<IZARACUserObj> found;
  if (lookup->FindUserByGuid(user, found.GetAddressOf()) != S_OK || !found) return S_OK;
  // Keeps this node alive while AddMember calls out to the manager, whose round may release it.
  ComPtr<ZARACUserListShadow> hold(this);
  AddMember(found.Get(), *user);
  return S_OK;
}

bool ZARACUserListShadow::AddMember(IZARACUserObj* user, const GUID& guid, bool select) {
  ComPtr<IZARACUserShadow_Priv> node;
  // On failure nothing has been stored and no notice is sent.
  if (FAILED(CreateInProcess(CLSID_ZARACUserShadow, &node)) || !node) return false;
  const NodeState& kept = node_state();
  node->Initialize(kept.window(), kept.framework().Get(), kept.extensions().Get(), NodeUnknown(), user);
  const Member member{MemberLink::Make(node.Get()), user, guid};
  members_.push_back(member);
  // The map holds the link itself, which IsMember compares, so a member removed and added again
  // under the same GUID is not taken for this one.
  by_guid_[guid] = member.link.Get();
  if (!IsOwnMemberNode(node.Get())) ++foreign_members_;
  NoteMembershipChange();

  // The user's side learns of the membership through the manager; its notice back to this
  // node finds the member already here.
  ComPtr<IZARACGroupObj> group;
  GUID group_guid{};
  GUID user_guid{};
  ComPtr<IZARGatrix_Priv> manager = kept.manager_priv();
  // The manager is told only when it exists, the group record is reached and both GUIDs are read;
  // otherwise the member stays without a notice.
  if (manager && group_ && SUCCEEDED(group_->GetGroupObject(group.GetAddressOf())) &&
      SUCCEEDED(RecordGuid(group.Get(), &group_guid)) &&
      SUCCEEDED(RecordGuid(user, &user_guid))) {
    manager->UserAddedToGroup(&group_guid, &user_guid);
  }
  // The manager's round may have taken the member out again, or shut this node down.
  if (!IsMember(member)) return true;
  // Shown children get only the new member; a node with an id whose children were not yet added
  // gets all of them at once; otherwise nothing is shown yet.
  if (node_state().children_added) {
    member.link->AddToNavigator(node_state().tab, node_state().node_id, node_state().image_list);
  } else if (node_state().node_id != 0) {
    state().AddChildren(ChildNodes());
  }
  if (select) node->Select();
  return true;
}

HRESULT ZARACUserListShadow::UserRemovedFromGroup(GUID*, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  // The map test skips unknown users before the scan.
  if (user == nullptr || !by_guid_.contains(*user)) return S_OK;
  // A copy of the members, because Remove erases from members_ while this loop runs.
  for (const Member& member : Members()) {
    if (member.guid == *user) {
      Remove(member);
      break;
    }
  }
  return S_OK;
}

bool ZARACUserListShadow::IsMember(const Member& member) const {
  const auto found = by_guid_.find(member.guid);
  return found != by_guid_.end() && found->second == member.link.Get();
}

void ZARACUserListShadow::Remove(const Member& member) {
  // The copy keeps the link alive and valid after erase invalidates the element `member` may refer
  // to, for the navigator and shutdown calls that follow.
  const Member held = member;
  auto found = std::find_if(members_.begin(), members_.end(),
                            [&](const Member& m) { return m.link == held.link; });
  if (found == members_.end()) return;
  members_.erase(found);
  by_guid_.erase(held.guid);
  if (!IsOwnMemberNode(held.link->node())) --foreign_members_;
  NoteMembershipChange();
  // Out of both containers before it leaves the navigator and shuts down, so calls made meanwhile
  // no longer find it.
  held.link->RemoveFromNavigator();
  held.link->ShutdownNode();
}

// A null name and the empty name are the same name here: a BSTR holds no difference.
HRESULT ZARACUserListShadow::Delete(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  // Names compare exactly here, letter case included, unlike IsUserInList; the audit entry is
  // written before the member goes.
  const std::u16string_view wanted(user != nullptr ? user : u"", SysStringLen(user));
  for (const Member& member : Members()) {
    Bstr name;
    if (member.user) member.user->get_Name(name.Out());
    if (name.View() != wanted) continue;
    WriteMembershipAudit(IDS_AUDIT_USER_LEFT_GROUP, wanted, GroupName().View(),
                         node_state().extensions().Get());
    Remove(member);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT ZARACUserListShadow::GetParentGroupObj(IZARACGroupObj** group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_POINTER;
  *group = nullptr;
  // With no parent group there is no record to give, and the call fails.
  return group_ ? group_->GetGroupObject(group) : E_FAIL;
}

// Nobody has no name: a null or empty name is never a member's.
HRESULT ZARACUserListShadow::IsUserInList(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (SysStringLen(user) == 0) return S_FALSE;
  const std::u16string_view wanted(user, SysStringLen(user));
  // A query calls nothing that could change the members: no snapshot needed.
  for (const Member& member : members_) {
    Bstr name;
    if (member.user) member.user->get_Name(name.Out());
    // A null name never matches; letters compare with ASCII case folded.
    if (!name.IsNull() && EqualsIgnoringAsciiCase(name.View(), wanted)) return S_OK;
  }
  return S_FALSE;
}

HRESULT ZARACUserListShadow::GetUserList(LONG max_size, LONG* actual_size,
                                         IZARACUserObj** users) {
  ModuleStateScope scope(ExtensionModuleState());
  if (actual_size == nullptr) return E_POINTER;
  const std::vector<Member> members = Members();
  *actual_size = static_cast<LONG>(members.size());
  if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
  // An empty list needs no array, so null is accepted then.
  if (!members.empty() && users == nullptr) return E_POINTER;
  for (size_t i = 0; i < members.size(); ++i) {
    // Each element carries its own reference for the caller to release; a member without a record
    // is given as null.
    users[i] = members[i].user.Get();
    if (users[i] != nullptr) users[i]->AddRef();
  }
  return S_OK;
}

// The pointers are not counted: they hold only while members_ and its records stay as they are.
std::vector<ZARACUserListShadow::MemberView> ZARACUserListShadow::MemberViews() const {
  std::vector<MemberView> views;
  views.reserve(members_.size());
  for (const Member& member : members_) views.push_back({member.user.Get(), member.guid});
  return views;
}

NodeList ZARACUserListShadow::ChildrenShowing(const GUID* object) {
  if (object == nullptr || foreign_members_ != 0) return ChildNodes();
  const auto found = by_guid_.find(*object);
  // A known GUID that is no member's gives no nodes at all, since no child shows it.
  if (found == by_guid_.end()) return {};
  return {ComPtr<NodeLink>(found->second)};
}

NodeList ZARACUserListShadow::ChildNodes() {
  NodeList nodes;
  nodes.reserve(members_.size());
  for (const Member& member : members_) nodes.emplace_back(member.link.Get());
  return nodes;
}

HRESULT ZARACUserListShadow::Label(BSTR* name) {
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_USERS)).Detach();
  // A null BSTR from the conversion is reported as E_OUTOFMEMORY.
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

Bstr ZARACUserListShadow::GroupName() const {
  Bstr name;
  if (group_) group_->GetName(name.Out());
  return name;
}

LONG ZARACUserListShadow::CompanionTopic() {
  const Bstr group = GroupName();
  // The administrators' group is tested before the everyone group.
  if (IsAdminGroupName(group.Get())) return kAdminGroupUsersTopic;
  if (IsEveryoneGroupName(group.Get())) return kEveryoneGroupUsersTopic;
  return kUsersTopic;
}

LONG ZARACUserListShadow::CommandHelpTopic() { return kUsersTopic; }

HRESULT ZARACUserListShadow::SelectedInNavigator() {
  // The inspector is cleared even when there is no group.
  state().ClearInspector();
  if (!group_) return E_FAIL;
  state().ShowCompanionTopic(CompanionTopic());
  return S_OK;
}

// Members stay in the menu, disabled: the menu shows the whole data set in one order.
void ZARACUserListShadow::ShowContextMenu(LONG x, LONG y) {
  // While check_out is zero no menu is shown.
  if (node_state().check_out == 0) return;
  // Kept after the menu closes, because HandlesCommand, CommandEnabled and RunCommand map command
  // ids back to users through it; administrator names are left out.
  menu_users_ = SortedByName(ManagerUsers(node_state().manager().Get()));
  std::erase_if(menu_users_, [](const MenuRecord<IZARACUserObj>& entry) {
    return IsAdministratorName(entry.name);
  });
  HMENU users = MenuRecordsPopup(menu_users_, IDS_NO_USER_ITEM);
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(users),
             LoadResourceString(IDS_ADD_USER_MENU).c_str());
  state().TrackMenu(NodeUnknown(), menu, x, y);
  DestroyMenu(menu);
}

bool ZARACUserListShadow::HandlesCommand(LONG command) const {
  return command == kCommandHelp || command == kNoUserItem ||
         MenuEntryOf(menu_users_, command) != nullptr;
}

bool ZARACUserListShadow::CommandEnabled(LONG command) {
  if (command == kCommandHelp) return true;
  const MenuRecord<IZARACUserObj>* entry = MenuEntryOf(menu_users_, command);
  // Unknown ids are disabled too.
  if (entry == nullptr) return false;  // the placeholder
  // By name as the menu showed it, and by identity: a member renamed since keeps its GUID.
  GUID guid{};
  const bool known = SUCCEEDED(RecordGuid(entry->record.Get(), &guid));
  // Enabled only when editing is allowed, the GUID is read, and the user is a member neither by
  // GUID nor by name.
  return node_state().EditAllowed() && known && !by_guid_.contains(guid) &&
         IsUserInList(BstrFromUtf8(entry->name).Get()) != S_OK;
}

HRESULT ZARACUserListShadow::RunCommand(LONG command) {
  // Help goes to the base node; every other id is either a menu user or ignored with S_OK.
  if (command == kCommandHelp) return NavigatorNode::RunCommand(command);
  if (const MenuRecord<IZARACUserObj>* entry = MenuEntryOf(menu_users_, command)) {
    AddMenuUser(*entry);
  }
  return S_OK;
}

bool ZARACUserListShadow::HasCommandText(LONG command) const {
  // Only the placeholder and the new-group ids have command text.
  return command == kNoUserItem || command == kNewGroup;
}

void ZARACUserListShadow::AddMenuUser(const MenuRecord<IZARACUserObj>& entry) {
  // The entry stays counted while the new member reaches the manager and the user's side.
  const MenuRecord<IZARACUserObj> chosen = entry;
  GUID guid{};
  if (FAILED(RecordGuid(chosen.record.Get(), &guid))) return;
  // The audit entry is written only when the member node was made, even if the manager's round
  // took it out again.
  if (!AddMember(chosen.record.Get(), guid, /*select=*/true)) return;
  Bstr user;
  chosen.record->get_Name(user.Out());
  WriteMembershipAudit(IDS_AUDIT_USER_JOINED_GROUP, user.View(), GroupName().View(),
                       node_state().extensions().Get());
}
