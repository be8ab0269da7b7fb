/*
 * Keeps a project's list of groups as one group node per listed record and shows them below an
 * optional Groups node of its own. Initialize must run first: it finds the framework sink, the
 * navigator tree, help, the data-set manager through the local extension list, and the property
 * inspector. It also gets the class factories of the group nodes and the dispatch containers,
 * which stay locked until Shutdown. Group nodes are made through AddGroup, with this object as
 * their parent, and DeleteGroupNode removes one only after every connected event sink agrees.
 * Changing the list needs a check-out status that ProjectEditable accepts and the login user's
 * EditProjectList right.
 */
#include "users_groups/project_groups_node.h"

#include <utility>

#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/host_windows.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "module/manager_lists.h"
#include "module/resource_strings.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/com/runtime.h"
#include "platform/resources/menu.h"
#include "resources/ids.h"
#include "users_groups/record_identity.h"

namespace {

constexpr LONG kCompanionTopic = 3201;
constexpr LONG kHelpTopic = 3201;

// Check-out states of the project under which its list may change.
bool ProjectEditable(LONG status) { return status == 1 || status == 6; }

// Takes the lookup as a member pointer so one helper serves both FindService and FindTool. Returns
// the lookup's failure, else the query's result.
template <typename T>
HRESULT FindAs(HRESULT (IZARFrameWorkSink::*find)(REFGUID, IUnknown**), IZARFrameWorkSink* sink,
               REFGUID id, ComPtr<T>* out) {
  ComPtr<IUnknown> found;
  if (HRESULT hr = (sink->*find)(id, found.GetAddressOf()); FAILED(hr)) return hr;
  return ComQuery(found.Get(), out);
}

}  // namespace

ZARACGroupNodeMgr::ZARACGroupNodeMgr() {
  events_.SetOwner(static_cast<IZARNavigatorNode*>(this),
                   static_cast<IConnectionPointContainer*>(this));
}

void ZARACGroupNodeMgr::FinalRelease() {
  Shutdown();
  events_.DropSinks();
}

// ---- IZARACGroupNodeMgr ----

HRESULT ZARACGroupNodeMgr::Initialize(IUnknown* framework, IUnknown* navigator) {
  ModuleStateScope scope(ExtensionModuleState());
  if (HRESULT hr = ComQuery(framework, &framework_); FAILED(hr)) return hr;
  if (HRESULT hr = ComQuery(navigator, &tree_); FAILED(hr)) return hr;
  // A missing help service returns E_UNEXPECTED at once with the sink and the tree still held. The
  // manager and inspector failures below run Shutdown first.
  if (FAILED(FindAs(&IZARFrameWorkSink::FindService, framework_.Get(), kServiceHelp, &help_))) {
    return E_UNEXPECTED;
  }

  ComPtr<IUnknown> local;
  ComPtr<IGdxExtensions> extensions;
  ComPtr<IUnknown> found;
  if (FAILED(framework_->FindService(kServiceGdxLocal, local.GetAddressOf())) ||
      FAILED(ComQuery(local.Get(), &extensions)) ||
      FAILED(extensions->FindGdxExtension(CLSID_ZARGatrix, found.GetAddressOf())) ||
      FAILED(ComQuery(found.Get(), &manager_))) {
    Shutdown();
    return E_UNEXPECTED;
  }
  ComQuery(local.Get(), &audit_log_);
  // The login user is read only when the extension list offers IGdxConnect and the login state can
  // be read. Otherwise login_user_ keeps its value, and CanAddDeleteGroups asks for that value's
  // rights.
  if (ComPtr<IGdxConnect> connect; SUCCEEDED(ComQuery(local.Get(), &connect))) {
    LONG state = 0;
    Bstr user, server, alias;
    if (SUCCEEDED(connect->GetLoginState(&state, user.Out(), server.Out(), alias.Out()))) {
      login_user_ = user.View();
    }
  }

  if (FAILED(FindAs(&IZARFrameWorkSink::FindTool, framework_.Get(), kToolPropertyInspector,
                    &inspector_))) {
    Shutdown();
    return E_UNEXPECTED;
  }

  // The factories are kept only when both are found. Both are locked below, and Shutdown unlocks
  // exactly the factories still held, so each unlock matches a lock.
  if (FAILED(CoGetClassObject(CLSID_ZARACGroupNode, CLSCTX_INPROC_SERVER, nullptr,
                              IID_IClassFactory, node_factory_.ReleaseAndGetVoidAddress())) ||
      FAILED(CoGetClassObject(CLSID_ZARDispatchContainer, CLSCTX_INPROC_SERVER, nullptr,
                              IID_IClassFactory, container_factory_.ReleaseAndGetVoidAddress())) ||
      !node_factory_ || !container_factory_) {
    node_factory_ = nullptr;
    container_factory_ = nullptr;
    return E_UNEXPECTED;
  }
  node_factory_->LockServer(TRUE);
  container_factory_->LockServer(TRUE);
  return S_OK;
}

HRESULT ZARACGroupNodeMgr::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNodeMgr> hold(this);
  menu_.clear();
  // nodes_ is emptied before any node shuts down, so any call made back into this object meanwhile
  // sees an empty list.
  ReleaseNodes();
  // The own node is taken out of the tree, and its id cleared, only when AddToNavigator showed it.
  if (show_node_ && node_id_ != 0 && tree_) tree_->RemoveNode(tab_, node_id_);
  if (show_node_) node_id_ = 0;
  if (node_factory_) node_factory_->LockServer(FALSE);
  if (container_factory_) container_factory_->LockServer(FALSE);
  node_factory_ = nullptr;
  container_factory_ = nullptr;
  ReleaseServices();
  return S_OK;
}

void ZARACGroupNodeMgr::ReleaseNodes() {
  std::vector<ComPtr<IZARACGroupNode>> leaving;
  leaving.swap(nodes_);
  for (const auto& node : leaving) node->Shutdown();
}

void ZARACGroupNodeMgr::ReleaseServices() {
  audit_settings_ = nullptr;
  audit_log_ = nullptr;
  tree_ = nullptr;
  help_ = nullptr;
  inspector_ = nullptr;
  manager_ = nullptr;
}

HRESULT ZARACGroupNodeMgr::AddToNavigator(LONG show_group_node, LONG tab, LONG parent_node_id) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNodeMgr> hold(this);
  show_node_ = show_group_node != 0;
  tab_ = tab;
  parent_id_ = parent_node_id;
  if (!tree_) return E_UNEXPECTED;
  HRESULT hr = S_OK;
  if (show_node_) hr = tree_->AddNode(NodeUnknown(), kNavigatorInsertSorted);
  // The loop walks a copy, since a child's AddToNavigator may reach back into the list. It stops
  // at the first failure, and a failed own node adds no children.
  const std::vector<ComPtr<IZARACGroupNode>> nodes = nodes_;
  for (size_t i = 0; i < nodes.size() && SUCCEEDED(hr); ++i) {
    hr = nodes[i]->AddToNavigator(tab_, ChildParentId(), nullptr);
  }
  return hr;
}

HRESULT ZARACGroupNodeMgr::CreateDefaultGroups() {
  ModuleStateScope scope(ExtensionModuleState());
  std::vector<ComPtr<IZARACGroupObj>> groups;
  // ManagerGroupList fails with E_UNEXPECTED without a manager, so manager_ is set by the next
  // line. Only the admin group is added, and not to the navigator; when the manager lists no such
  // group, the S_FALSE becomes S_OK.
  if (HRESULT hr = ManagerGroupList(&groups); FAILED(hr)) return hr;
  GUID admins{};
  if (HRESULT hr = manager_->GetAdminGroupGuid(&admins); FAILED(hr)) return hr;
  const HRESULT hr = AddGroupByGuid(groups, admins);
  return hr == S_FALSE ? S_OK : hr;
}

HRESULT ZARACGroupNodeMgr::GetGroups(VARIANT* groups) {
  ModuleStateScope scope(ExtensionModuleState());
  if (groups == nullptr) return E_INVALIDARG;
  VariantInit(groups);
  // The result's shape follows the count. None leaves VT_EMPTY, one is a single VT_UNKNOWN, and
  // more make a zero-based SAFEARRAY; three nodes, for example, fill items 0 to 2. Each element
  // holds its own reference, which the caller releases by clearing the VARIANT.
  if (nodes_.empty()) return S_OK;
  if (nodes_.size() == 1) {
    groups->vt = VT_UNKNOWN;
    return nodes_[0]->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&groups->punkVal));
  }
  SAFEARRAY* array =
      SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(nodes_.size()));
  if (array == nullptr) return E_OUTOFMEMORY;
  IUnknown** items = nullptr;
  if (HRESULT hr = SafeArrayAccessData(array, reinterpret_cast<void**>(&items)); FAILED(hr)) {
    SafeArrayDestroy(array);
    return hr;
  }
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i]->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&items[i]));
  }
  SafeArrayUnaccessData(array);
  groups->vt = VT_ARRAY | VT_UNKNOWN;
  groups->parray = array;
  return S_OK;
}

HRESULT ZARACGroupNodeMgr::AddGroup(IZARACGroupObj* group, LONG add_to_navigator) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNodeMgr> hold(this);
  if (group == nullptr) return E_POINTER;
  if (!node_factory_) return E_UNEXPECTED;
  ComPtr<IZARACGroupNode> node;
  if (HRESULT hr = node_factory_->CreateInstance(nullptr, IidOf<IZARACGroupNode>(),
                                                 node.ReleaseAndGetVoidAddress());
      FAILED(hr) || !node) {
    return FAILED(hr) ? hr : E_FAIL;
  }
  if (HRESULT hr = node->Initialize(framework_.Get(), tree_.Get(),
                                    static_cast<IZARACGroupNodeParent*>(this), group);
      FAILED(hr)) {
    // A node whose Initialize failed is shut down and never listed.
    node->Shutdown();
    return hr;
  }
  // The node is listed before it is shown, so a failed AddToNavigator still leaves it in nodes_
  // while its error is returned. Sinks hear of the group only when it was shown.
  nodes_.push_back(node);
  if (add_to_navigator == 0) return S_OK;
  LONG node_id = 0;
  const HRESULT hr = node->AddToNavigator(tab_, ChildParentId(), &node_id);
  if (SUCCEEDED(hr)) {
    for (const auto& sink : events_.Sinks()) sink->OnGroupAdded(tab_, node_id, group);
  }
  return hr;
}

HRESULT ZARACGroupNodeMgr::GetPermsForUser(BSTR user, GUID* area, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  // An empty list answers S_FALSE without asking the manager. Any node without a group object
  // fails the whole query with E_FAIL, and held keeps the records alive while the manager reads
  // the raw pointers.
  if (nodes_.empty()) return S_FALSE;
  if (!manager_) return E_UNEXPECTED;
  // Every listed group counts, however many the node lists: each one grants its rights,
  // whatever its place in the list.
  std::vector<ComPtr<IZARACGroupObj>> held;
  held.reserve(nodes_.size());
  for (const auto& node : nodes_) {
    ComPtr<IZARACGroupObj> group;
    if (FAILED(node->GetGroupObject(group.GetAddressOf())) || !group) return E_FAIL;
    held.push_back(std::move(group));
  }
  std::vector<IZARACGroupObj*> groups;
  groups.reserve(held.size());
  for (const auto& group : held) groups.push_back(group.Get());
  return manager_->GetPermsFromGroups(user, static_cast<LONG>(groups.size()), groups.data(), area,
                                      perms);
}

HRESULT ZARACGroupNodeMgr::SetCheckoutStatus(LONG status) {
  // The status is only stored: nothing is redrawn, and it takes effect from the next
  // CanAddDeleteGroups.
  check_out_ = status;
  return S_OK;
}

// ---- IZARACGroupNodeParent ----

HRESULT ZARACGroupNodeMgr::IsAdminGroup(GUID* group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_POINTER;
  // S_OK for the admin group and S_FALSE for any other; E_FAIL when there is no manager or the
  // admin GUID cannot be read.
  GUID admins{};
  if (!manager_ || FAILED(manager_->GetAdminGroupGuid(&admins))) return E_FAIL;
  return admins == *group ? S_OK : S_FALSE;
}

HRESULT ZARACGroupNodeMgr::CanAddDeleteGroups() {
  ModuleStateScope scope(ExtensionModuleState());
  if (!manager_ || !ProjectEditable(check_out_)) return E_FAIL;
  Bstr user(login_user_);
  // The rights area is the IID of IZARACPermsLMManager itself. The result is S_OK only when those
  // rights read EditProjectList as true, and any failure on the way gives E_FAIL.
  GUID area = IidOf<IZARACPermsLMManager>();
  ComPtr<IUnknown> found;
  ComPtr<IZARACPermsLMManager> rights;
  if (FAILED(manager_->GetPerms(user.Get(), &area, found.GetAddressOf())) ||
      FAILED(ComQuery(found.Get(), &rights))) {
    return E_FAIL;
  }
  VARIANT_BOOL edit = VARIANT_FALSE;
  if (FAILED(rights->get_EditProjectList(&edit)) || edit == VARIANT_FALSE) return E_FAIL;
  return S_OK;
}

HRESULT ZARACGroupNodeMgr::DeleteGroupNode(GUID* group) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNodeMgr> hold(this);
  if (group == nullptr) return E_POINTER;
  size_t index = 0;
  ComPtr<IZARACGroupObj> record;
  // The first node whose record is `group` is the one removed. A node without a group object stops
  // the search with E_FAIL, and no match is E_FAIL too.
  for (; index < nodes_.size(); ++index) {
    ComPtr<IZARACGroupObj> candidate;
    if (FAILED(nodes_[index]->GetGroupObject(candidate.GetAddressOf())) || !candidate) {
      return E_FAIL;
    }
    if (IsRecordOf(candidate.Get(), group)) {
      record = std::move(candidate);
      break;
    }
  }
  if (!record) return E_FAIL;
  ComPtr<IZARACGroupNode> node = nodes_[index];
  ComPtr<IZARNavigatorNode> shown;
  LONG node_id = 0;
  // The id and the name are read before the node shuts down, for the sinks and the audit entry.
  Bstr name;
  if (SUCCEEDED(ComQuery(node.Get(), &shown))) {
    shown->GetNodeID(&node_id);
    shown->GetName(name.Out());
  }
  // Any sink answering other than S_OK vetoes the deletion, which returns S_FALSE with nothing
  // changed. With no sinks connected, the deletion goes ahead.
  for (const auto& sink : events_.Sinks()) {
    if (sink->CanDeleteGroup(tab_, node_id, record.Get()) != S_OK) return S_FALSE;
  }
  node->Shutdown();
  // A sink may have changed the list meanwhile: the node goes by identity.
  for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
    if (it->Get() == node.Get()) {
      nodes_.erase(it);
      break;
    }
  }
  // The change is made: an audit trail that cannot be written does not undo it.
  WriteAudit(false, Utf8FromBstr(name.Get()));
  return S_OK;
}

HRESULT ZARACGroupNodeMgr::NotifyNodeSelected(LONG node_id, IDispatch* group,
                                              IZARDispatchNotify* notify) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNodeMgr> hold(this);
  // Sinks hear of the selection even when no inspector is held. The inspector is emptied first, so
  // a null group, as the Groups node's own selection passes, leaves it empty.
  for (const auto& sink : events_.Sinks()) sink->OnGroupSelected(tab_, node_id);
  if (!inspector_) return E_UNEXPECTED;
  HRESULT hr = inspector_->ReleaseObject();
  if (group == nullptr || !container_factory_) return hr;
  ComPtr<IZARIDispatchContainer> container;
  if (hr = container_factory_->CreateInstance(nullptr, IidOf<IZARIDispatchContainer>(),
                                              container.ReleaseAndGetVoidAddress());
      FAILED(hr) || !container) {
    return FAILED(hr) ? hr : E_FAIL;
  }
  // A fresh container holds only this group, at index 0. When the insert fails, the inspector
  // stays empty and the creation result is returned.
  container->Clear();
  container->SetIntersect(FALSE);
  if (SUCCEEDED(container->InsertAt(0, group))) {
    hr = inspector_->SetObjectEx(container.Get(), notify, 1);
  }
  return hr;
}

// ---- IConnectionPointContainer ----

HRESULT ZARACGroupNodeMgr::EnumConnectionPoints(IEnumConnectionPoints** points) {
  ModuleStateScope scope(ExtensionModuleState());
  return events_.EnumAsOnlyPoint(points);
}

HRESULT ZARACGroupNodeMgr::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  return events_.FindAsOnlyPoint(iid, point);
}

// ---- IZARPropertyContainerSource ----

HRESULT ZARACGroupNodeMgr::GetPropertyContainer(IZARIDispatchContainer** container) {
  if (container == nullptr) return E_POINTER;
  *container = nullptr;
  return S_FALSE;
}

HRESULT ZARACGroupNodeMgr::GetDispatchNotify(IZARDispatchNotify** notify) {
  if (notify == nullptr) return E_POINTER;
  *notify = nullptr;
  return S_OK;
}

// ---- the node ----

HRESULT ZARACGroupNodeMgr::Label(BSTR* name) {
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_GROUPS)).Detach();
  return S_OK;
}

HRESULT ZARACGroupNodeMgr::Selected() {
  NotifyNodeSelected(node_id_, nullptr, nullptr);
  return ShowProjectCompanionTopic(help_.Get(), kCompanionTopic);
}

HRESULT ZARACGroupNodeMgr::ContextMenu(LONG x, LONG y) {
  menu_.clear();
  std::vector<ComPtr<IZARACGroupObj>> groups;
  if (HRESULT hr = ManagerGroupList(&groups); FAILED(hr)) return hr;
  // menu_ is rebuilt from the manager's groups, sorted by name, for every menu. Its entry ids are
  // how CommandEnabled and RunCommand find the chosen record, so it stays until the next menu or
  // Shutdown. Destroying the popup also destroys the groups sub-menu attached to it.
  menu_ = SortedByName(std::move(groups));
  HMENU groups_menu = MenuRecordsPopup(menu_, IDS_NO_GROUP_ITEM);
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(groups_menu),
             LoadResourceString(IDS_PROJECT_ADD_GROUP_MENU).c_str());
  const HRESULT hr = TrackProjectMenu(tree_.Get(), NodeUnknown(), popup, x, y);
  DestroyMenu(popup);
  return hr;
}

std::optional<bool> ZARACGroupNodeMgr::CommandEnabled(LONG command) {
  if (command == kCommandProperties) return true;
  // A group entry is enabled only when the list may change and the group is not listed yet.
  // AddGroup does not search the list itself, so this check is what keeps the menu from adding a
  // group twice.
  if (const auto* entry = MenuEntryOf(menu_, command)) {
    return CanAddDeleteGroups() == S_OK && !IsListed(entry->record.Get());
  }
  return std::nullopt;
}

HRESULT ZARACGroupNodeMgr::RunCommand(LONG command) {
  if (command == kCommandProperties) return ShowInspector();
  if (command == kCommandHelp) return ShowProjectHelpTopic(help_.Get(), kHelpTopic);
  // Every other command is taken as a menu entry; one that is not gets S_FALSE from AddMenuGroup.
  return AddMenuGroup(command);
}

HRESULT ZARACGroupNodeMgr::ShowInspector() {
  if (!framework_) return E_UNEXPECTED;
  ComPtr<IUnknown> found;
  if (HRESULT hr =
          framework_->FindFrameWorkExtension(kExtensionToolManager, found.GetAddressOf());
      FAILED(hr)) {
    return hr;
  }
  ComPtr<IZARToolManager> tools;
  // The inspector is shown through the tool manager found as a framework extension, not through
  // inspector_.
  if (FAILED(ComQuery(found.Get(), &tools))) return E_NOINTERFACE;
  return tools->ShowTool(kToolPropertyInspector, 1);
}

HRESULT ZARACGroupNodeMgr::AddMenuGroup(LONG command) {
  const auto* entry = MenuEntryOf(menu_, command);
  if (entry == nullptr) return S_FALSE;
  // The table may be rebuilt while a sink is told of the new node.
  ComPtr<IZARACGroupObj> group = entry->record;
  const HRESULT hr = AddGroup(group.Get(), TRUE);
  if (FAILED(hr)) return hr;
  Bstr name;
  group->get_Name(name.Out());
  // The audit entry is written only after the group was added, with the name read from the record
  // that the local copy still holds.
  WriteAudit(true, Utf8FromBstr(name.Get()));
  return hr;
}

// ---- helpers ----

HRESULT ZARACGroupNodeMgr::ManagerGroupList(std::vector<ComPtr<IZARACGroupObj>>* groups) {
  // The list is cleared first, so a missing manager leaves it empty.
  groups->clear();
  if (!manager_) return E_UNEXPECTED;
  return ReadManagerGroups(manager_.Get(), groups);
}

HRESULT ZARACGroupNodeMgr::AddGroupByGuid(const std::vector<ComPtr<IZARACGroupObj>>& groups,
                                          GUID guid) {
  for (const auto& group : groups) {
    if (IsRecordOf(group.Get(), &guid)) return AddGroup(group.Get(), FALSE);
  }
  return S_FALSE;
}

HRESULT ZARACGroupNodeMgr::NodeGroupGuids(std::vector<GUID>* guids) {
  // The GUIDs follow nodes_ order. The first node without a group or a readable GUID fails the
  // call and leaves the GUIDs read so far.
  guids->clear();
  for (const auto& node : nodes_) {
    ComPtr<IZARACGroupObj> group;
    if (FAILED(node->GetGroupObject(group.GetAddressOf())) || !group) return E_FAIL;
    GUID guid{};
    if (HRESULT hr = RecordGuid(group.Get(), &guid); FAILED(hr)) return hr;
    guids->push_back(guid);
  }
  return S_OK;
}

bool ZARACGroupNodeMgr::IsListed(IZARACGroupObj* group) {
  GUID guid{};
  // A group whose GUID cannot be read counts as not listed, and nodes whose group object cannot be
  // fetched are skipped.
  if (FAILED(RecordGuid(group, &guid))) return false;
  for (const auto& node : nodes_) {
    ComPtr<IZARACGroupObj> listed;
    if (SUCCEEDED(node->GetGroupObject(listed.GetAddressOf())) && IsRecordOf(listed.Get(), &guid)) {
      return true;
    }
  }
  return false;
}
