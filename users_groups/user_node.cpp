/*
 * Implements one user node: Initialize makes the user's record and takes the parent's list sink,
 * and most setters and getters pass through to that record. Membership nodes come and go with the
 * manager's group notices, with a delete by group name, or when the user joins a group itself.
 * AddGroupMirror makes and shows a membership node and then tells the manager, which answers with
 * the same notice; FindMirror makes that echo a no-op. When the record itself is deleted, the node
 * leaves the navigator and asks the list to delete the user by name.
 */
#include "users_groups/user_node.h"

#include <algorithm>

#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/name_tests.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "users_groups/record_identity.h"
#include "users_groups/user_property_help.h"

namespace {

// The record's name property, whose change redraws the label.
constexpr LONG kNameId = 3;

// Companion topics at selection, by the user's name.
constexpr LONG kAdminUserTopic = 3430;
constexpr LONG kEveryoneUserTopic = 3440;
constexpr LONG kUserTopic = 3450;

// The group of a membership node; GUID_NULL when it has none.
GUID MirrorGroupGuid(IZARACGroupShadow_Priv* mirror) {
  GUID guid{};
  ComPtr<IZARACGroupObj> group;
  if (SUCCEEDED(mirror->GetGroupObject(group.GetAddressOf()))) RecordGuid(group.Get(), &guid);
  return guid;
}

}  // namespace

HRESULT ZARACUser::Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                              IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  // A parent without the list sink leaves list_ null; CanChangeName then allows any name, and a
  // deleted record tells no list.
  ComQuery(parent, &list_);
  // On failure the node is already initialized but has no record, so record-backed calls later
  // fail or do nothing.
  if (HRESULT hr = CreateInProcess(CLSID_ZARACUserObj, &record_); FAILED(hr)) return hr;
  record_->Initialize(sink, extensions, NodeUnknown());
  return S_OK;
}

HRESULT ZARACUser::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACUser::ShutdownParts() {
  if (record_) record_->Shutdown();
  record_ = nullptr;
  // The mirrors are moved out and the member cleared before any is shut down, so nothing iterates
  // mirrors_ while it may change; the explicit clear is needed because a moved-from vector's state
  // is unspecified.
  const Memberships mirrors = std::move(mirrors_);
  mirrors_.clear();
  for (const auto& mirror : mirrors) mirror->ShutdownNode();
  menu_groups_.clear();
  list_ = nullptr;
}

HRESULT ZARACUser::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

HRESULT ZARACUser::SetName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (record_) record_->put_Name(name);
  return S_OK;
}

HRESULT ZARACUser::AddToNavigator(LONG tab, LONG parent_node, LONG image_list) {
  ModuleStateScope scope(ExtensionModuleState());
  // The test uses the record's current name, so the administrator gets S_OK without ever having a
  // navigator node.
  if (IsAdministratorName(UserName())) return S_OK;
  return RenamableNavigatorNode::AddToNavigator(tab, parent_node, image_list);
}

HRESULT ZARACUser::GetUserObject(IZARACUserObj** record) {
  // The caller receives its own reference. After shutdown record_ is null, so the call yields
  // E_FAIL with *record null.
  if (record == nullptr) return E_POINTER;
  *record = record_.Get();
  if (*record == nullptr) return E_FAIL;
  (*record)->AddRef();
  return S_OK;
}

HRESULT ZARACUser::UserAddedToGroup(GUID* group, GUID*) {
  ModuleStateScope scope(ExtensionModuleState());
  // A repeated notice, including the manager's echo of this node's own announcement, finds the
  // existing mirror and adds nothing. The user GUID is not read.
  if (group == nullptr || FindMirror(*group)) return S_OK;
  // A group the manager cannot find adds no mirror, yet the call still succeeds.
  if (ComPtr<IZARACGroupObj> found = ManagerGroupFinder(node_state().manager().Get()).Find(*group)) {
    AddGroupMirror(found.Get(), /*select=*/false);
  }
  return S_OK;
}

HRESULT ZARACUser::UserRemovedFromGroup(GUID* group, GUID*) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return S_OK;
  if (ComPtr<Membership> mirror = FindMirror(*group)) DropMirror(mirror);
  return S_OK;
}

HRESULT ZARACUser::RefreshNodes(LONG check_out_state) {
  ModuleStateScope scope(ExtensionModuleState());
  if (node_state().tab == 0) {
    state().check_out = check_out_state;
    return S_OK;
  }
  return RenamableNavigatorNode::RefreshNodes(check_out_state);
}

HRESULT ZARACUser::PutSecureLoginName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (record_) record_->put_SecureLoginName(name);
  return S_OK;
}

HRESULT ZARACUser::PutSecureAuthority(BSTR authority) {
  ModuleStateScope scope(ExtensionModuleState());
  if (record_) record_->put_SecureAuthority(authority);
  return S_OK;
}

HRESULT ZARACUser::GetSecureAuthority(BSTR* authority) {
  ModuleStateScope scope(ExtensionModuleState());
  if (authority == nullptr) return E_POINTER;
  *authority = nullptr;
  return record_ ? record_->get_SecureAuthority(authority) : E_FAIL;
}

HRESULT ZARACUser::GetSecureLoginName(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  return record_ ? record_->get_SecureLoginName(name) : E_FAIL;
}

HRESULT ZARACUser::SetPassword(BSTR password) {
  ModuleStateScope scope(ExtensionModuleState());
  // Unlike the secure-login setters, which report success without a record, this one fails.
  return record_ ? record_->put_Password(password) : E_FAIL;
}

HRESULT ZARACUser::CanChangeName(GUID* user, BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  // A user that no list holds has no other names to clash with.
  ComPtr<IZARACUserListSink> list = list_;
  return list ? list->CanChangeName(user, name) : S_OK;
}

HRESULT ZARACUser::NameChanged(GUID*) {
  ModuleStateScope scope(ExtensionModuleState());
  // The Users node sorts its children again under the new name.
  state().ResortSiblings();
  return S_OK;
}

HRESULT ZARACUser::Delete(BSTR group) {
  ModuleStateScope scope(ExtensionModuleState());
  // A null BSTR counts as the empty name. The match is exact and case-sensitive, unlike
  // HasMirrorNamed.
  const std::u16string_view name(group, group == nullptr ? 0 : SysStringLen(group));
  // A copy is iterated because DropMirror erases from mirrors_; only the first mirror with that
  // name is dropped.
  for (const auto& mirror : Memberships(mirrors_)) {
    Bstr held;
    mirror->node()->GetName(held.Out());
    if (held.View() == name) {
      DropMirror(mirror);
      return S_OK;
    }
  }
  return E_FAIL;
}

void ZARACUser::AddGroupMirror(IZARACGroupObj* group, bool select) {
  ComPtr<IZARACGroupShadow_Priv> node;
  if (FAILED(CreateInProcess(CLSID_ZARACGroupShadow, &node))) return;
  // Keeps this user counted across the calls out to the new node and the manager.
  ComPtr<ZARACUser> hold(this);
  node->Initialize(node_state().window(), node_state().framework().Get(),
                   node_state().extensions().Get(), NodeUnknown(), group);
  ComPtr<Membership> mirror = Membership::Make(node.Get());
  mirrors_.push_back(mirror);
  // A mirror that is already shown goes in directly. A shown user whose children were never added
  // adds its whole child list instead, which includes this mirror because it was pushed first.
  if (node_state().children_added) {
    mirror->AddToNavigator(node_state().tab, node_state().node_id, node_state().image_list);
  } else if (node_state().node_id != 0) {
    state().AddChildren(ChildNodes());
  }
  if (select) node->Select();
  GUID group_guid{};
  GUID user_guid{};
  RecordGuid(group, &group_guid);
  RecordGuid(record_.Get(), &user_guid);
  ComPtr<IZARGatrix_Priv> manager = node_state().manager_priv();
  // The mirror is already in mirrors_, so when the manager's notice comes back here, FindMirror
  // sees it and no second mirror is made.
  if (manager) manager->UserAddedToGroup(&group_guid, &user_guid);
}

void ZARACUser::DropMirror(const ComPtr<Membership>& mirror) {
  auto found = std::find(mirrors_.begin(), mirrors_.end(), mirror);
  if (found == mirrors_.end()) return;
  // The local reference keeps the node alive after the erase, since mirrors_ may have held its
  // last one.
  ComPtr<Membership> held = *found;
  mirrors_.erase(found);
  if (node_state().children_added) held->RemoveFromNavigator();
  held->ShutdownNode();
}

ComPtr<ZARACUser::Membership> ZARACUser::FindMirror(const GUID& group) const {
  for (const auto& mirror : mirrors_) {
    if (MirrorGroupGuid(mirror->node()) == group) return mirror;
  }
  return nullptr;
}

bool ZARACUser::HasMirrorNamed(std::string_view name) const {
  for (const auto& mirror : mirrors_) {
    Bstr held;
    mirror->node()->GetName(held.Out());
    // Names are compared as UTF-8, ignoring ASCII case only.
    if (EqualsIgnoringAsciiCase(Utf8FromBstr(held.Get()), name)) return true;
  }
  return false;
}

NodeList ZARACUser::ChildNodes() { return NodeList(mirrors_.begin(), mirrors_.end()); }

std::string ZARACUser::UserName() const {
  Bstr name;
  if (record_) record_->get_Name(name.Out());
  return Utf8FromBstr(name.Get());
}

// Without a record the name is left as given and the call still succeeds.
HRESULT ZARACUser::Label(BSTR* name) { return record_ ? record_->get_Name(name) : S_OK; }

LONG ZARACUser::CompanionTopic() {
  const std::string name = UserName();
  // The admin test comes first, so a name that is both admin and built-in gets kAdminUserTopic;
  // any other name gets kUserTopic.
  if (IsAdminUserName(name)) return kAdminUserTopic;
  if (IsBuiltInUserName(name)) return kEveryoneUserTopic;  // the other built-in user
  return kUserTopic;
}

bool ZARACUser::HasBuiltInName() const { return IsBuiltInUserName(UserName()); }

LONG ZARACUser::OwnPropChanged(const GUID* object, LONG property_id) {
  return AnswerOwnChange(IsRecordOf(record_.Get(), object), property_id, kNameId);
}

void ZARACUser::OwnObjectDeleted(const GUID* object) {
  // Only a deletion of this node's own record acts. The name is read after leaving the navigator,
  // and the list deletes by it; without a list, nothing more happens.
  if (!IsRecordOf(record_.Get(), object)) return;
  RemoveFromNavigator();
  Bstr name;
  if (record_) record_->get_Name(name.Out());
  ComPtr<IZARACUserListSink> list = list_;
  if (list) list->Delete(name.Get());
}

HRESULT ZARACUser::InspectedRecord(ComPtr<IDispatch>* record) {
  return ComQuery(record_.Get(), record);
}

// The help of a property the inspector shows, by its dispatch id.
LONG ZARACUser::PropertyHelpTopic(DISPID id) { return UserPropertyHelpTopic(id); }

// Without a record the rename fails with E_FAIL.
HRESULT ZARACUser::PutName(BSTR name) { return record_ ? record_->put_Name(name) : E_FAIL; }
