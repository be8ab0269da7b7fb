#include "users_groups/user_shadow.h"

#include "idl/zar_ac_group_obj.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "resources/ids.h"
#include "users_groups/record_identity.h"
#include "users_groups/user_property_help.h"

namespace {

constexpr LONG kMemberNone = static_cast<LONG>(ID_CMD_MEMBER_NONE);
constexpr LONG kNewUser = static_cast<LONG>(ID_CMD_NEW_USER);

// Help topics by the user's name, then by the group's: the companion pane's and the help
// command's.
struct MemberTopics {
  LONG companion;
  LONG command;
};
constexpr MemberTopics kAdminUserTopics{3430, 3420};
constexpr MemberTopics kBuiltInUserTopics{3440, 3450};
constexpr MemberTopics kAdminGroupTopics{3420, 3400};
constexpr MemberTopics kEveryoneGroupTopics{3410, 3400};
constexpr MemberTopics kMemberTopics{3250, 3400};

// The tests go in this order: the user's name decides before the group's.
MemberTopics TopicsOf(BSTR user, BSTR group) {
  if (IsAdminUserName(user)) return kAdminUserTopics;
  if (IsBuiltInUserName(user)) return kBuiltInUserTopics;
  if (IsAdminGroupName(group)) return kAdminGroupTopics;
  if (IsEveryoneGroupName(group)) return kEveryoneGroupTopics;
  return kMemberTopics;
}

}  // namespace

HRESULT ZARACUserShadow::Initialize(HWND window, IZARFrameWorkSink* sink,
                                    IGdxExtensions* extensions, IUnknown* parent,
                                    IZARACUserObj* user) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  ComQuery(parent, &parent_);
  user_ = user;
  return S_OK;
}

HRESULT ZARACUserShadow::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

// The record belongs to the user's own node, which shuts it down; the member only lets go.
void ZARACUserShadow::ShutdownParts() {
  user_ = nullptr;
  parent_ = nullptr;
}

HRESULT ZARACUserShadow::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

HRESULT ZARACUserShadow::SetName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user_) user_->put_Name(name);
  return S_OK;
}

HRESULT ZARACUserShadow::GetUserObject(IZARACUserObj** user) {
  if (user == nullptr) return E_POINTER;
  *user = user_.Get();
  if (*user == nullptr) return E_FAIL;
  (*user)->AddRef();
  return S_OK;
}

HRESULT ZARACUserShadow::UserAddedToGroup(GUID*, GUID*) { return S_OK; }

HRESULT ZARACUserShadow::UserRemovedFromGroup(GUID*, GUID*) { return S_OK; }

HRESULT ZARACUserShadow::AddToNavigator(LONG tab, LONG parent_id, LONG image_list) {
  ModuleStateScope scope(ExtensionModuleState());
  if (IsAdministratorName(UserName().Get())) return S_OK;
  return NavigatorNode::AddToNavigator(tab, parent_id, image_list);
}

HRESULT ZARACUserShadow::RemoveFromNavigator() {
  ModuleStateScope scope(ExtensionModuleState());
  if (node_state().tab == 0) return S_OK;
  HRESULT hr = NavigatorNode::RemoveFromNavigator();
  // Out of the tree its place is stale: a later removal or redraw must not reach another node.
  state().tab = 0;
  state().node_id = 0;
  return hr;
}

HRESULT ZARACUserShadow::RefreshNodes(LONG check_out_state) {
  ModuleStateScope scope(ExtensionModuleState());
  state().check_out = check_out_state;
  if (node_state().tab != 0) state().Refresh(kNavigatorRefreshCheckOut);
  return S_OK;
}

HRESULT ZARACUserShadow::Label(BSTR* name) { return user_ ? user_->get_Name(name) : S_OK; }

LONG ZARACUserShadow::CompanionTopic() {
  return TopicsOf(UserName().Get(), GroupName().Get()).companion;
}

LONG ZARACUserShadow::CommandHelpTopic() {
  return TopicsOf(UserName().Get(), GroupName().Get()).command;
}

bool ZARACUserShadow::HandlesCommand(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kCommandHelp || command == kMemberNone;
}

bool ZARACUserShadow::HasCommandText(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kNewUser;
}

HRESULT ZARACUserShadow::RunCommand(LONG command) {
  if (command == kMemberNone) return S_OK;
  return RenamableNavigatorNode::RunCommand(command);
}

bool ZARACUserShadow::HasBuiltInName() const { return IsBuiltInUserName(UserName().Get()); }

bool ZARACUserShadow::KeepsLabel() const {
  const Bstr name = UserName();
  return IsBuiltInUserName(name.Get()) || IsReservedUserName(name.Get());
}

// Nobody leaves the everyone group, and the built-in administrator never leaves the
// administrators group: the data set could otherwise lose its last administrator.
bool ZARACUserShadow::CommandEnabled(LONG command) {
  if (command != kCommandDelete) return RenamableNavigatorNode::CommandEnabled(command);
  const Bstr group = GroupName();
  if (IsEveryoneGroupName(group.Get())) return false;
  if (IsAdminGroupName(group.Get()) && IsAdminUserName(UserName().Get())) return false;
  return node_state().EditAllowed();
}

// No confirmation: the user stays, only the membership goes. The Users node drops this member
// first; the manager then tells the user's side, and the Users node hears of a member it no
// longer has.
HRESULT ZARACUserShadow::DeleteCommand() {
  ComPtr<ZARACUserShadow> hold(this);
  const Bstr name = UserName();
  ComPtr<IZARACUserListShadowSink> parent = parent_;
  ComPtr<IZARGatrix_Priv> manager = node_state().manager_priv();
  ComPtr<IZARACGroupObj> group;
  if (parent) parent->GetParentGroupObj(group.GetAddressOf());
  GUID group_guid{};
  GUID user_guid{};
  const bool known = SUCCEEDED(RecordGuid(group.Get(), &group_guid)) &&
                     SUCCEEDED(RecordGuid(user_.Get(), &user_guid));
  if (parent) parent->Delete(name.Get());
  if (manager && known) manager->UserRemovedFromGroup(&group_guid, &user_guid);
  return S_OK;
}

LONG ZARACUserShadow::OwnPropChanged(const GUID* object, LONG property_id) {
  return AnswerOwnChange(IsRecordOf(user_.Get(), object), property_id);
}

// A deleted user leaves the group as a removal would, audited for this group.
void ZARACUserShadow::OwnObjectDeleted(const GUID* object) {
  if (!IsRecordOf(user_.Get(), object)) return;
  ComPtr<IZARACUserListShadowSink> parent = parent_;
  if (parent) parent->Delete(UserName().Get());
}

HRESULT ZARACUserShadow::InspectedRecord(ComPtr<IDispatch>* record) {
  return ComQuery(user_.Get(), record);
}

// The help of a property the inspector shows, by the user record's dispatch id.
LONG ZARACUserShadow::PropertyHelpTopic(DISPID id) {
  switch (id) {
    case 22: return 3018;  // SecureLoginName
    case 23: return 3019;  // SecureAuthority
    default: return UserPropertyHelpTopic(id);
  }
}

HRESULT ZARACUserShadow::PutName(BSTR name) { return user_ ? user_->put_Name(name) : E_FAIL; }

Bstr ZARACUserShadow::UserName() const {
  Bstr name;
  if (user_) user_->get_Name(name.Out());
  return name;
}

Bstr ZARACUserShadow::GroupName() const {
  Bstr name;
  ComPtr<IZARACGroupObj> group;
  if (parent_ && SUCCEEDED(parent_->GetParentGroupObj(group.GetAddressOf())) && group) {
    group->get_Name(name.Out());
  }
  return name;
}
