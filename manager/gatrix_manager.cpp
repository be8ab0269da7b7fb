/*
 * Brings the access-control manager up and down and answers as the navigator's root node. Both
 * Initialize calls query the login, storage and extension services, stop as inactive when nobody
 * is logged in, then create the three lists, in framework mode the framework tools and root node,
 * then the settings, load the stored data set and add the lists to the navigator. Initialize2 then
 * finds the optional host extensions and reads the check-out state. Shutdown saves when a user
 * interface was shown, removes the navigator entries, releases every held service and drops the
 * advised sinks.
 */
#include "manager/gatrix_manager.h"

#include <new>

#include "idl/gatrix_classes.h"
#include "manager/audit_writer.h"
#include "manager/module_values.h"
#include "manager/security_update_warning.h"
#include "module/check_out_state.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/com/runtime.h"
#include "platform/resources/bitmap.h"
#include "platform/resources/module_state.h"
#include "resources/ids.h"

namespace {

constexpr UINT kNodeImagesBitmap = 201;
constexpr LONG kRootNodeImageOffset = 0;

// The answer of the manager's IDispatch: hosts call it through its vtables. It enters the
// module state as every entry of the manager does, so that no call runs outside it.
HRESULT NotImplemented() {
  ModuleStateScope scope(ExtensionModuleState());
  return E_NOTIMPL;
}

// A look-up of the framework sink followed by the query for the interface the manager keeps;
// E_FAIL when either fails.
template <typename T>
HRESULT FindAndQuery(HRESULT (IZARFrameWorkSink::*find)(REFGUID, IUnknown**),
                     IZARFrameWorkSink* sink, REFGUID id, ComPtr<T>* out) {
  ComPtr<IUnknown> found;
  // A successful look-up or query that leaves a null pointer counts as failure as well.
  if (FAILED((sink->*find)(id, found.GetAddressOf())) || !found) return E_FAIL;
  if (FAILED(ComQuery(found.Get(), out)) || !*out) return E_FAIL;
  return S_OK;
}

}  // namespace

ZARGatrix::ZARGatrix() {
  // The connection point learns its owner here, before any client can ask it for its container.
  sink_point_.SetOwner(SelfUnknown(), static_cast<IConnectionPointContainer*>(this));
}

// Every IUnknown the manager hands to the lists and the navigator comes from this one cast, so
// they all see the same pointer.
IUnknown* ZARGatrix::SelfUnknown() { return static_cast<IZARGatrix6*>(this); }

HRESULT ZARGatrix::ManagerAuditWriter(std::string_view message) {
  // Fails before start-up and after Shutdown, once connect_ has been released.
  if (!connect_) return E_FAIL;
  return WriteAuditEntry(message, connect_.Get(), IDS_AUDIT_TITLE_MANAGER, IDS_AUDIT_SOURCE);
}

// ---- Start-up and shut-down ----

HRESULT ZARGatrix::Initialize(IUnknown* framework_sink, IUnknown* /*extensions*/, LONG tab_id,
                              wireHWND window) {
  ModuleStateScope scope(ExtensionModuleState());
  // Only framework start-up clears no_ui_; stand-alone keeps its initial true, which also keeps
  // Shutdown from saving.
  no_ui_ = false;
  owner_window_ = window;
  host_framework_ = ExtensionHostFramework();
  try {
    return StartFrameworkMode(framework_sink, tab_id);
  } catch (...) {
    // What was created so far stays until Shutdown.
    return E_FAIL;
  }
}

HRESULT ZARGatrix::StartFrameworkMode(IUnknown* framework_sink, LONG tab_id) {
  // The framework sink must answer IZARFrameWorkSink; every later framework look-up goes through
  // it.
  if (framework_sink == nullptr || FAILED(ComQuery(framework_sink, &sink_)) || !sink_) {
    return E_FAIL;
  }
  ComPtr<IUnknown> gdx_local;
  if (FAILED(sink_->FindService(kServiceGdxLocal, gdx_local.GetAddressOf())) || !gdx_local) {
    return E_FAIL;
  }
  if (FAILED(ComQuery(gdx_local.Get(), &connect_)) ||
      FAILED(ComQuery(gdx_local.Get(), &storage_)) ||
      FAILED(ComQuery(gdx_local.Get(), &extensions_))) {
    return E_FAIL;
  }
  if (FAILED(FindAndQuery(&IZARFrameWorkSink::FindFrameWorkExtension, sink_.Get(),
                          kExtensionToolManager, &tool_manager_))) {
    return E_FAIL;
  }
  const LONG state = QueryLoginState();
  // Logged out: the manager stays inactive with no lists and start-up still succeeds; Initialize2
  // then returns at once.
  if (state != kGdxLoggedInOnline && state != kGdxLoggedInOffline) {
    inactive_ = true;
    return S_OK;
  }
  // Every framework start-up makes the account dialog ask again about accounts that fail the
  // security check.
  WriteSuppressSecurityUpdateWarning(kSecurityUpdateWarningAsk);
  if (FAILED(CreateLists(true))) return E_FAIL;
  // The framework services come before the settings, whose Initialize takes the inspector, and
  // they set the tab id, node id and first image that AddListsToNavigator passes on.
  if (FAILED(FindFrameworkServices(tab_id))) return E_FAIL;
  // The lists are told about the manager through its IUnknown; their results are not checked.
  group_list_->Initialize(owner_window_, sink_.Get(), extensions_.Get(), SelfUnknown());
  user_list_->Initialize(owner_window_, sink_.Get(), extensions_.Get(), SelfUnknown());
  workstation_list_->Initialize(owner_window_, extensions_.Get());
  if (FAILED(CreateSettings())) return E_FAIL;
  settings_->Initialize(static_cast<IZARGatrix*>(this), inspector_.Get(), connect_.Get(),
                        sink_.Get());
  // The lists hold the stored data before they show their nodes, under the root node's id.
  if (FAILED(LoadDataSet())) return E_FAIL;
  AddListsToNavigator();
  return S_OK;
}

HRESULT ZARGatrix::Initialize(IUnknown* gdx_local) {
  ModuleStateScope scope(ExtensionModuleState());
  try {
    return StartStandAlone(gdx_local);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ZARGatrix::StartStandAlone(IUnknown* gdx_local) {
  if (gdx_local == nullptr) return E_FAIL;
  if (FAILED(ComQuery(gdx_local, &storage_)) || FAILED(ComQuery(gdx_local, &extensions_)) ||
      FAILED(ComQuery(gdx_local, &connect_))) {
    return E_FAIL;
  }
  const LONG state = QueryLoginState();
  if (state != kGdxLoggedInOnline && state != kGdxLoggedInOffline) {
    inactive_ = true;
    // Unlike framework mode, a stand-alone start without a login answers S_FALSE.
    return S_FALSE;
  }
  if (FAILED(CreateLists(false))) return E_FAIL;
  group_list_->Initialize(nullptr, nullptr, extensions_.Get(), SelfUnknown());
  user_list_->Initialize(nullptr, nullptr, extensions_.Get(), SelfUnknown());
  workstation_list_->Initialize(nullptr, extensions_.Get());
  if (FAILED(CreateSettings())) return E_FAIL;
  settings_->Initialize(static_cast<IZARGatrix*>(this), nullptr, connect_.Get(), nullptr);
  if (FAILED(LoadDataSet())) return E_FAIL;
  AddListsToNavigator();
  return S_OK;
}

HRESULT ZARGatrix::CreateLists(bool framework_mode) {
  // A failure part-way leaves the lists already created in place until ReleaseServices resets
  // them.
  if (FAILED(CreateInProcess(CLSID_ZARACGroupList, &group_list_))) return E_FAIL;
  if (framework_mode) {
    ComPtr<IZARACUserList_Priv2> user_list;
    if (FAILED(CreateInProcess(CLSID_ZARACUserList, &user_list))) return E_FAIL;
    user_list_ = std::move(user_list);
  } else if (FAILED(CreateInProcess(CLSID_ZARACUserList, &user_list_))) {
    return E_FAIL;
  }
  if (FAILED(CreateInProcess(CLSID_ZARACWorkstationList, &workstation_list_))) return E_FAIL;
  return S_OK;
}

HRESULT ZARGatrix::FindFrameworkServices(LONG tab_id) {
  // The steps run in order and stop at the first failure; the root node is added, with the
  // navigator just found, before the required tool and the inspector are sought.
  if (FAILED(FindAndQuery(&IZARFrameWorkSink::FindService, sink_.Get(), kServiceHelp, &help_)) ||
      FAILED(
          FindAndQuery(&IZARFrameWorkSink::FindTool, sink_.Get(), kToolNavigator, &navigator_)) ||
      FAILED(AddRootNode(tab_id)) ||
      // Held until shut-down and never called: a host without it cannot run the manager.
      FAILED(FindAndQuery(&IZARFrameWorkSink::FindTool, sink_.Get(), kToolRequiredTool,
                          &required_tool_)) ||
      FAILED(FindAndQuery(&IZARFrameWorkSink::FindTool, sink_.Get(), kToolPropertyInspector,
                          &inspector_))) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT ZARGatrix::CreateSettings() {
  if (FAILED(CreateInProcess(CLSID_ZARGatrixProperties, &settings_)) || !settings_) return E_FAIL;
  return S_OK;
}

void ZARGatrix::AddListsToNavigator() {
  // Stand-alone, the values were never set and stay 0.
  group_list_->AddToNavigator(tab_id_, root_node_id_, first_image_);
  user_list_->AddToNavigator(tab_id_, root_node_id_, first_image_);
  workstation_list_->AddToNavigator(tab_id_, root_node_id_, first_image_);
}

HRESULT ZARGatrix::AddRootNode(LONG tab_id) {
  // Stored first, so the tab id is known even when the images fail.
  tab_id_ = tab_id;
  HBITMAP bitmap = LoadBitmap(AfxGetResourceHandle(), kNodeImagesBitmap);
  if (bitmap == nullptr) return E_FAIL;
  LONG first_image = 0;
  const HRESULT images = navigator_->AddImages(bitmap, SelfUnknown(), &first_image);
  // The loaded bitmap is freed whatever AddImages answered.
  DeleteObject(bitmap);
  if (FAILED(images)) return images;
  // The first image is kept, here and module-wide, only after AddImages succeeded.
  first_image_ = first_image;
  SetModuleFirstImage(first_image);
  // The navigator reads the node and hands it its id during the call.
  return navigator_->AddNode(SelfUnknown());
}

void ZARGatrix::RemoveRootNode() {
  // The lists leave the navigator and shut down only when the group list was created; after a
  // partial start-up the others may be missing.
  if (group_list_) {
    group_list_->RemoveFromNavigator();
    if (user_list_) user_list_->RemoveFromNavigator();
    if (workstation_list_) workstation_list_->RemoveFromNavigator();
    group_list_->Shutdown();
    if (user_list_) user_list_->Shutdown();
    if (workstation_list_) workstation_list_->Shutdown();
  }
  // After ReleaseServices these guards find nothing, so a second Shutdown removes nothing here.
  if (!navigator_) return;
  if (root_node_id_ != 0) navigator_->RemoveNode(tab_id_, root_node_id_);
  // Only non-zero values are removed, and the image values go back to 0 afterwards.
  if (first_image_ != 0) {
    navigator_->RemoveImages(first_image_, SelfUnknown());
    SetModuleFirstImage(0);
    first_image_ = 0;
  }
}

HRESULT ZARGatrix::Initialize2() {
  ModuleStateScope scope(ExtensionModuleState());
  if (inactive_) return S_OK;
  if (!extensions_) return S_OK;  // never started: nothing to look up
  ComPtr<IUnknown> found;
  // Both extensions are optional: a failed look-up or query leaves the pointer empty without
  // failing Initialize2.
  if (SUCCEEDED(extensions_->FindGdxExtension(CLSID_GdxManagerExtension, found.GetAddressOf())) &&
      found) {
    ComQuery(found.Get(), &manager_extension_);
  }
  found.Reset();
  if (SUCCEEDED(extensions_->FindGdxExtension(CLSID_GdxProjects, found.GetAddressOf())) && found) {
    ComQuery(found.Get(), &projects_);
  }
  Bstr user;
  // The answer is discarded; the call is made so that current_user_ caches the login user.
  GetCurrentUser(user.Out());
  // Cleared before the check-out state is read again.
  checked_out_by_me_ = false;
  std::string server;
  // The connection date is recorded only for an online login.
  if (QueryLoginState(&server) == kGdxLoggedInOnline) RecordConnectionDate(server);
  RefreshCheckOutState();
  return S_OK;
}

HRESULT ZARGatrix::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  // The save's result stays for the host, which asks once the manager is shut down.
  if (!no_ui_) SaveDataSet();
  // The navigator entries go before ReleaseServices, which drops the lists and the navigator they
  // need.
  RemoveRootNode();
  ReleaseServices();
  // Sinks are dropped last, and Shutdown always answers S_OK.
  sink_point_.DropSinks();
  return S_OK;
}

void ZARGatrix::ReleaseServices() {
  required_tool_.Reset();
  navigator_.Reset();
  inspector_.Reset();
  help_.Reset();
  sink_.Reset();
  group_list_.Reset();
  user_list_.Reset();
  workstation_list_.Reset();
  // The settings hold the manager (and their approval groups do): keeping them would keep both.
  settings_.Reset();
  extensions_.Reset();
  storage_.Reset();
  connect_.Reset();
  manager_extension_.Reset();
  projects_.Reset();
  tool_manager_.Reset();
  host_framework_.Reset();
  // A caller's audit object may hold the caller, which holds the manager.
  ClearExternalAuditInfo();
}

LONG ZARGatrix::QueryLoginState(std::string* server) {
  // Without a login object, or when its query fails, the state is kGdxLoggedOut and server is left
  // as it was.
  if (!connect_) return kGdxLoggedOut;
  LONG state = kGdxLoggedOut;
  Bstr user;
  Bstr server_name;
  Bstr alias;
  if (FAILED(connect_->GetLoginState(&state, user.Out(), server_name.Out(), alias.Out()))) {
    return kGdxLoggedOut;
  }
  if (server != nullptr) *server = Utf8FromBstr(server_name.Get());
  return state;
}

// ---- Root node ----

HRESULT ZARGatrix::GetTypeInfoCount(UINT* count) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut(count, 0u);
}
HRESULT ZARGatrix::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  ModuleStateScope scope(ExtensionModuleState());
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT ZARGatrix::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return NotImplemented();
}
HRESULT ZARGatrix::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return NotImplemented();
}

HRESULT ZARGatrix::GetTabID(LONG* tab) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut(tab, tab_id_);
}
HRESULT ZARGatrix::GetImageList(LONG* first_image) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut(first_image, first_image_);
}

HRESULT ZARGatrix::GetImageIndex(LONG* image) {
  ModuleStateScope scope(ExtensionModuleState());
  // The image follows the check-out state read from the extensions object at each call, offset for
  // the root node.
  return AnswerOut<LONG>(
      image, NodeImageIndex(GetCheckOutState(extensions_.Get()), kRootNodeImageOffset));
}

HRESULT ZARGatrix::GetName(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (name == nullptr) return E_POINTER;
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_ACCESS_CONTROL)).Detach();
  return S_OK;
}

HRESULT ZARGatrix::GetParentNodeID(LONG* parent_id) {
  ModuleStateScope scope(ExtensionModuleState());
  // 0: the root node has no parent.
  return AnswerOut<LONG>(parent_id, 0);
}
HRESULT ZARGatrix::GetNodeID(LONG* node_id) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut(node_id, root_node_id_);
}

HRESULT ZARGatrix::SetNodeID(LONG node_id) {
  ModuleStateScope scope(ExtensionModuleState());
  // Called by the navigator during AddNode; RemoveRootNode later removes the node by this id.
  root_node_id_ = node_id;
  return S_OK;
}

HRESULT ZARGatrix::HasChildren(LONG* has_children) {
  ModuleStateScope scope(ExtensionModuleState());
  // Always 1: the lists sit below the root.
  return AnswerOut<LONG>(has_children, 1);
}

// The lists were added at start-up, so expanding shows them without any work here.
HRESULT ZARGatrix::OnExpand(LONG, LONG) {
  ModuleStateScope scope(ExtensionModuleState());
  return S_OK;
}
HRESULT ZARGatrix::OnExpanded(LONG, LONG) {
  ModuleStateScope scope(ExtensionModuleState());
  return S_OK;
}
HRESULT ZARGatrix::OnSelChanging(LONG, LONG) {
  ModuleStateScope scope(ExtensionModuleState());
  return S_OK;
}
HRESULT ZARGatrix::OnDrop(LONG, IUnknown*, LONG, LONG) {
  ModuleStateScope scope(ExtensionModuleState());
  return S_OK;
}

// ---- IZARGatrix_Priv ----

HRESULT ZARGatrix::InUndo(LONG* in_undo) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerOut<LONG>(in_undo, in_undo_ ? 1 : 0);
}

HRESULT ZARGatrix::GetCurrentUser(BSTR* user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  if (current_user_.Length() == 0 && connect_) {
    LONG state = 0;
    Bstr name;
    Bstr server;
    Bstr alias;
    connect_->GetLoginState(&state, name.Out(), server.Out(), alias.Out());
    // "_Administrator" is never cached, so that he is asked for again at every call.
    if (!IsAdministratorName(name.Get())) current_user_ = std::move(name);
  }
  if (current_user_.Length() == 0) return S_OK;
  *user = Bstr(current_user_).Detach();
  return S_OK;
}


// ---- IConnectionPointContainer ----

HRESULT ZARGatrix::EnumConnectionPoints(IEnumConnectionPoints** points) {
  ModuleStateScope scope(ExtensionModuleState());
  // Both container calls go to the one connection point.
  return sink_point_.EnumAsOnlyPoint(points);
}

HRESULT ZARGatrix::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  ModuleStateScope scope(ExtensionModuleState());
  return sink_point_.FindAsOnlyPoint(iid, point);
}
