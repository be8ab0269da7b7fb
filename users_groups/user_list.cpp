/*
 * Keeps the navigator's Users node and the user nodes it holds in users_. Entries there are keyed
 * by an order number and are also found by folded name, by GUID and by identity. Nodes enter
 * through AddUser or CreateDefaultUsers by way of Append, and leave through Delete, RemoveUserNode
 * or Drop. Each leaving node is taken out of the list before its own shutdown runs. Commands,
 * membership notices and audit entries act on these entries.
 */
#include "users_groups/user_list.h"

#include "idl/gatrix_classes.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "idl/zar_os_version.h"
#include "manager/audit_writer.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

// windows_nt_ keeps its default when the version object cannot be created or IsWinNT answers
// anything but S_OK. Import is offered only while it is nonzero.
ZARACUserList::ZARACUserList() : host_framework_(ExtensionHostFramework()) {
  ComPtr<IZAROsVersion> os_version;
  LONG nt = 0;
  if (SUCCEEDED(CreateInProcess(CLSID_ZAROsVersion, &os_version)) && os_version &&
      os_version->IsWinNT(&nt) == S_OK) {
    windows_nt_ = nt;
  }
}

HRESULT ZARACUserList::Initialize(HWND window, IZARFrameWorkSink* sink,
                                  IGdxExtensions* extensions, IUnknown*) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  return S_OK;
}

HRESULT ZARACUserList::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACUserList::ShutdownParts() {
  // The links are copied before the list is cleared, so the list holds none of these users while
  // they shut down.
  const auto users = Users();
  users_.Clear();
  foreign_users_ = 0;
  for (const auto& user : users) user->ShutdownNode();
}

HRESULT ZARACUserList::AddUser(IZARACUser_Priv* user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user == nullptr) return E_POINTER;
  Append(user);
  return S_OK;
}

HRESULT ZARACUserList::AddToNavigator(LONG tab, LONG parent_id, LONG image_list) {
  return AddListToNavigator(tab, parent_id, image_list);
}

// Unlike the Groups node, the Users node takes itself out too, after its users.
HRESULT ZARACUserList::RemoveFromNavigator() {
  // The base call's result is dropped; this always returns S_OK.
  NavigatorNode::RemoveFromNavigator();
  return S_OK;
}

NodeList ZARACUserList::ChildNodes() {
  NodeList children;
  children.reserve(users_.size());
  for (const auto& [order, user] : users_) children.emplace_back(user.link);
  return children;
}

std::vector<ComPtr<ZARACUserList::UserLink>> ZARACUserList::Users() const {
  return users_.Links();
}

HRESULT ZARACUserList::Label(BSTR* name) {
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_USERS)).Detach();
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

// actual_size is set before the capacity check. With 3 users and max_size 2, the caller gets 3 and
// ZAR_E_ARRAY_FULL. A null array is accepted only when the list is empty. Each entry is a new
// reference that the caller owns.
HRESULT ZARACUserList::GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) {
  ModuleStateScope scope(ExtensionModuleState());
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = static_cast<LONG>(users_.size());
  if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
  if (users == nullptr && !users_.empty()) return E_POINTER;
  LONG i = 0;
  for (const auto& [order, user] : users_) {
    users[i++] = ComPtr<IZARACUserObj>(user.record).Detach();
  }
  return S_OK;
}

HRESULT ZARACUserList::UserAddedToGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  ForwardMembership(&IZARACUser_Priv::UserAddedToGroup, group, user);
  return S_OK;
}

HRESULT ZARACUserList::UserRemovedFromGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  ForwardMembership(&IZARACUser_Priv::UserRemovedFromGroup, group, user);
  return S_OK;
}

// Only the user GUID is looked up; the group GUID is passed unchanged to the user node.
void ZARACUserList::ForwardMembership(HRESULT (IZARACUser_Priv::*change)(GUID*, GUID*),
                                      GUID* group, GUID* user) {
  // GUIDs are unique in the list: "every user of that GUID" is the one the index names.
  if (user == nullptr) return;
  const User* found = FindByGuid(*user);
  if (found == nullptr) return;
  // The link is held locally, so the node stays alive during the forwarded call.
  ComPtr<UserLink> link = found->link;
  (link->node()->*change)(group, user);
}

HRESULT ZARACUserList::CreateDefaultUsers() {
  ModuleStateScope scope(ExtensionModuleState());
  // Reset runs after Append, so Reindex files the entry under the values Reset set. A creation
  // failure returns E_FAIL, and the presets made before it are kept.
  for (eResetType preset : {ertAdmin, ert_Admin, ertEveryone}) {
    ComPtr<IZARACUser_Priv> node;
    if (FAILED(CreateInProcess(CLSID_ZARACUser, &node)) || !node) return E_FAIL;
    const uint64_t order = Append(node.Get());
    node->Reset(preset);
    Reindex(order);
  }
  return S_OK;
}

LONG ZARACUserList::OwnPropChanged(const GUID* object, LONG property_id) {
  // A renamed user moves in the name index; the record tells its GUID.
  if (const uint64_t* order = users_.RenamedBy(object, property_id, 3)) Reindex(*order);
  // Returns 0 whether or not a user was reindexed.
  return 0;
}

bool ZARACUserList::HandlesCommand(LONG command) const {
  if (command == kCommandImportUsers) return ImportOffered();
  return command == kCommandHelp || command == kCommandNewUser;
}

// Only the new-user and import commands depend on edit permission; every other command reports
// enabled.
bool ZARACUserList::CommandEnabled(LONG command) {
  if (command == kCommandNewUser || command == kCommandImportUsers) {
    return node_state().EditAllowed();
  }
  return true;
}

HRESULT ZARACUserList::RunCommand(LONG command) {
  const NodeState& node = node_state();
  if (command == kCommandNewUser) {
    const HRESULT made = NewUser(nullptr, nullptr);
    // Any result other than S_OK, success codes included, gives S_FALSE and skips the save.
    if (made != S_OK) return S_FALSE;
    if (node.manager_priv()) node.manager_priv()->SaveGatrix();
    return S_OK;
  }
  if (command == kCommandImportUsers) {
    // The save runs after the import whatever the import's outcome.
    ImportUsers();
    if (node.manager_priv()) node.manager_priv()->SaveGatrix();
    return S_OK;
  }
  return NavigatorNode::RunCommand(command);
}

bool ZARACUserList::ImportOffered() const {
  if (windows_nt_ == 0 || !node_state().manager_priv()) return false;
  Bstr provider;
  node_state().manager_priv()->GetSecurityProvider(provider.Out());
  // When the provider's name equals the resource name, ignoring ASCII case, import is not offered.
  return !EqualsIgnoringAsciiCase(Utf8FromBstr(provider.Get()),
                                  LoadResourceString(IDS_PROVIDER_OWN_USERS));
}

HRESULT ZARACUserList::Delete(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user == nullptr) return E_FAIL;
  const std::u16string_view wanted(user, SysStringLen(user));
  // The folded-name index yields candidates, and the exact, case-sensitive comparison picks the
  // entry. If "Admin" and "admin" share a folded key, Delete("admin") removes only the second. The
  // set is copied because Remove changes the index, and only the first exact match is removed.
  const std::set<uint64_t>* candidates = users_.OrdersNamed(Folded(wanted));
  if (candidates == nullptr) return E_FAIL;
  const std::set<uint64_t> orders = *candidates;
  for (uint64_t order : orders) {
    Bstr name;
    users_.at(order).link->node()->GetName(name.Out());
    if (!name.IsNull() && name.View() == wanted) return Remove(order);
  }
  return E_FAIL;
}

HRESULT ZARACUserList::RemoveUserNode(IUnknown* node) {
  ModuleStateScope scope(ExtensionModuleState());
  const uint64_t* order = users_.OrderOfIdentity(IdentityOf(node));
  return order != nullptr ? Remove(*order) : E_FAIL;
}

HRESULT ZARACUserList::Remove(uint64_t order) {
  // Out of the list first: the node's own steps below may call back into the list.
  ComPtr<UserLink> link;
  if (!TakeOut(order, &link)) return E_FAIL;
  Bstr name;
  // The name for the audit entry is read after the entry leaves the list, from the node itself.
  link->node()->GetName(name.Out());
  Audit(IDS_AUDIT_USER_DELETED, Utf8FromBstr(name.Get()));
  // The node is taken out of the navigator only while the tab is nonzero.
  if (node_state().tab != 0) link->RemoveFromNavigator();
  link->ShutdownNode();
  return S_OK;
}

// Drop takes the entry out and shuts the node down, but writes no audit entry and leaves the
// navigator as it is.
void ZARACUserList::Drop(uint64_t order) {
  ComPtr<UserLink> link;
  if (TakeOut(order, &link)) link->ShutdownNode();
}

void ZARACUserList::Audit(int message_id, std::string_view name) {
  WriteAuditEntry(FormatResourceText(LoadResourceString(message_id), {name}),
                  node_state().extensions().Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
}

void ZARACUserList::Warn(const std::string& message, const std::string& caption) const {
  const NodeState& node = node_state();
  // Without a framework, the warning is dropped silently.
  if (!node.framework()) return;
  MessageBox(node.window(), message, caption, MB_ICONWARNING);
}

HRESULT ZARACUserList::UserGuid(IZARACUserObj* record, GUID* guid) {
  ComPtr<IZARGUIDIdentification> identification;
  if (HRESULT hr = ComQuery(record, &identification); FAILED(hr)) return hr;
  return identification->GetGUID(guid);
}
