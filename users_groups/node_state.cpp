/*
 * Keeps what a navigator node needs of its host: the services found from the window, framework
 * sink and extension list, held as one shared, unchangeable NodeServices that a run of nodes given
 * the same host objects reuse, plus the node's tab, parent, node id, check-out state and child
 * flags. Keep must run before the rest; until then, and after Release, services() answers an empty
 * set, so each step that needs a navigator, tree, help, inspector or tool manager does nothing or
 * answers E_FAIL or S_FALSE. Tree steps go to the navigator or the tree, whichever the host gave,
 * and the free helpers make the inspector's record container and a command's enabled state.
 */
#include "users_groups/node_state.h"

#include <mutex>

#include "idl/gatrix_classes.h"
#include "manager/edit_checks.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/automation/bstr.h"
#include "platform/resources/menu.h"
#include "platform/resources/module_state.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

namespace {

// A failed lookup leaves the service absent; every use tests for it.
template <typename Find, typename... Out>
void LookUp(Find find, Out*... out) {
  // Each out parameter is queried separately from the one object found, so one missing interface
  // does not keep the others from being asked.
  ComPtr<IUnknown> found;
  if (FAILED(find(found.GetAddressOf())) || !found) return;
  (ComQuery(found.Get(), out), ...);
}

// The services the last node found, for the next one given the same host objects. Not counted:
// they go with the last node that holds them.
struct LastNodeServices {
  std::mutex mutex;
  // Weak, so the cache itself never keeps a set of services, or the host objects in it, alive once
  // the last node holding it lets go.
  std::weak_ptr<const NodeServices> services;
};

LastNodeServices& TheLastNodeServices() {
  static LastNodeServices last;
  return last;
}

// What services() answers for a node not yet kept or already released: every interface in it is
// null.
const NodeServices kNoNodeServices;

// All ten fields are compared by pointer identity, so a set found again is shared only when the
// host answered with the very same objects.
bool SameNodeServices(const NodeServices& a, const NodeServices& b) {
  return a.window == b.window && a.framework.Get() == b.framework.Get() &&
         a.extensions.Get() == b.extensions.Get() && a.manager.Get() == b.manager.Get() &&
         a.manager_priv.Get() == b.manager_priv.Get() && a.help.Get() == b.help.Get() &&
         a.navigator.Get() == b.navigator.Get() && a.tree.Get() == b.tree.Get() &&
         a.inspector.Get() == b.inspector.Get() && a.tool_manager.Get() == b.tool_manager.Get();
}

}  // namespace

const NodeServices& NodeState::services() const {
  return services_ ? *services_ : kNoNodeServices;
}

void NodeState::Keep(HWND owner, IZARFrameWorkSink* sink, IGdxExtensions* extension_list) {
  NodeServices found;
  found.window = owner;
  found.framework = sink;
  found.extensions = extension_list;
  // The manager is looked up every time: another one may have come into the same list.
  if (extension_list != nullptr) {
    LookUp(
        [&](IUnknown** out) { return extension_list->FindGdxExtension(CLSID_ZARGatrix, out); },
        &found.manager, &found.manager_priv);
  }
  LastNodeServices& last = TheLastNodeServices();
  std::shared_ptr<const NodeServices> shared;
  // A new node given the same host objects and manager as the last one takes what that one
  // found: a parent hands its children what it was given, by the ten thousand. A node
  // initialized again asks the host again, which may answer otherwise by now.
  if (!services_) {
    // The lock guards only the weak pointer; the cheap test against the five fields known so far
    // spares the four host lookups below for a node like the last one.
    std::lock_guard lock(last.mutex);
    shared = last.services.lock();
    if (shared && (shared->window != owner || shared->framework.Get() != sink ||
                   shared->extensions.Get() != extension_list ||
                   shared->manager.Get() != found.manager.Get() ||
                   shared->manager_priv.Get() != found.manager_priv.Get())) {
      shared.reset();
    }
  }
  if (!shared) {
    if (sink != nullptr) {
      LookUp([&](IUnknown** out) { return sink->FindService(kServiceHelp, out); }, &found.help);
      LookUp([&](IUnknown** out) { return sink->FindTool(kToolNavigator, out); },
             &found.navigator, &found.tree);
      LookUp([&](IUnknown** out) { return sink->FindTool(kToolPropertyInspector, out); },
             &found.inspector);
      LookUp(
          [&](IUnknown** out) {
            return sink->FindFrameWorkExtension(kExtensionToolManager, out);
          },
          &found.tool_manager);
    }
    // The lookups ran outside the lock, so another node may have stored a set meanwhile; an equal
    // one is taken so that nodes go on sharing one copy, else the new set becomes the last.
    std::lock_guard lock(last.mutex);
    shared = last.services.lock();
    if (!shared || !SameNodeServices(*shared, found)) {
      shared = std::make_shared<const NodeServices>(std::move(found));
      last.services = shared;
    }
  }
  // What the node held before, and what it found but shares, are let go outside the lock: a
  // release may call back.
  services_.swap(shared);
}

void NodeState::Release() { services_.reset(); }

bool NodeState::EditAllowed() const {
  return CanEditCheckedOut(check_out, manager_priv().Get(), manager().Get());
}

HRESULT NodeState::AddSelf(IUnknown* self, LONG tab_id, LONG parent, LONG images, bool sorted) {
  tab = tab_id;
  parent_id = parent;
  image_list = images;
  // Reset so that, once AddNode returns, a nonzero id shows the host assigned it during the call;
  // AddToNavigator tests this to add a list's children at once.
  node_id = 0;
  // Sorted insertion needs the tree interface and plain appending the navigator; without the one
  // asked for the answer is E_FAIL even when the other is there.
  if (sorted) return tree() ? tree()->AddNode(self, kNavigatorInsertSorted) : E_FAIL;
  return navigator() ? navigator()->AddNode(self) : E_FAIL;
}

HRESULT NodeState::RemoveSelf() {
  // Removal tries the navigator first and falls back to the tree, whichever way the node was
  // added.
  if (navigator()) return navigator()->RemoveNode(tab, node_id);
  return tree() ? tree()->RemoveNode(tab, node_id) : E_FAIL;
}

void NodeState::Refresh(LONG mode) {
  if (navigator()) {
    navigator()->RefreshNode(tab, node_id, mode);
  } else if (tree()) {
    tree()->RefreshNode(tab, node_id, mode);
  }
}

void NodeState::AddChildren(const NodeList& children) {
  for (const auto& child : children) child->AddToNavigator(tab, node_id, image_list);
  children_added = true;
}

void NodeState::RemoveChildren(const NodeList& children) {
  for (const auto& child : children) child->RemoveFromNavigator();
  children_added = false;
}

void NodeState::Expand(LONG expanding, const NodeList& children, bool may_refill) {
  // Only the low word tells expanding from collapsing; a collapse changes nothing, so the children
  // shown stay in the tree.
  if ((expanding & 0xFFFF) == 0) return;
  if (!children_added) {
    AddChildren(children);
  } else if (refill && may_refill) {
    RemoveChildren(children);
    AddChildren(children);
    refill = false;
  }
}

void NodeState::ForwardPropChanged(const NodeList& children, const GUID* object,
                                   LONG property_id) {
  for (const auto& child : children) {
    // Every child in the list is asked, even after one has already set the flag.
    if (child->NotifyPropChanged(object, property_id) & kPropChangedLabel) refill = true;
  }
}

HRESULT NodeState::ShowHelpTopic(LONG topic) {
  // S_FALSE, not an error, both when the host has no help service and when the topic fails to
  // show.
  if (!help()) return S_FALSE;
  Bstr file(kCommandHelpFile);
  return FAILED(help()->ShowTopic(file.Get(), topic, 2)) ? S_FALSE : S_OK;
}

void NodeState::ShowCompanionTopic(LONG topic) {
  if (!help()) return;
  Bstr file(kCompanionHelpFile);
  help()->ShowCompanionTopic(file.Get(), topic);
}

HRESULT NodeState::ShowProperties() {
  if (tool_manager()) tool_manager()->ShowTool(kToolPropertyInspector, 1);
  return S_OK;
}

HRESULT NodeState::StartLabelEdit() {
  if (navigator()) navigator()->EditLabel(tab, node_id);
  else if (tree()) tree()->EditLabel(tab, node_id);
  return S_OK;
}

HRESULT NodeState::SelectInNavigator() {
  if (navigator()) navigator()->SelectNode(tab, node_id);
  else if (tree()) tree()->SelectNode(tab, node_id);
  return S_OK;
}

void NodeState::ResortSiblings() {
  // The tree is preferred here; re-sorting works only through IZARNavigatorTree2, and nothing
  // happens when the object shown does not answer it.
  IUnknown* shown = tree() ? static_cast<IUnknown*>(tree().Get()) : navigator().Get();
  ComPtr<IZARNavigatorTree2> sorting;
  if (SUCCEEDED(ComQuery(shown, &sorting))) sorting->RefreshChildren(tab, parent_id);
}

bool NodeState::ConfirmDelete(int text_id, int caption_id) {
  LONG in_undo = 0;
  // A failed InUndo query counts as not undoing.
  if (manager_priv() && FAILED(manager_priv()->InUndo(&in_undo))) in_undo = 0;
  // No question is asked during undo, when the data set is not checked out here, or in a host
  // without a user interface; the delete then goes ahead.
  if (in_undo != 0 || check_out != 1 || !framework()) return true;
  return MessageBox(window(), LoadResourceString(text_id), LoadResourceString(caption_id),
                    MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

void NodeState::SelectionChanged() {
  if (tool_manager()) tool_manager()->SelectionChanged();
}

void NodeState::ClearInspector() {
  if (inspector()) inspector()->ReleaseObject();
}

HRESULT NodeState::Inspect(IDispatch* record, IZARDispatchNotify* notify, bool read_only) {
  if (!inspector()) return S_OK;
  ComPtr<IZARIDispatchContainer> container;
  // Should the container fail, the inspector keeps what it showed; the old object is let go only
  // once a new container exists, and the answer is S_OK either way.
  if (FAILED(MakeRecordContainer(record, container.GetAddressOf()))) return S_OK;
  inspector()->ReleaseObject();
  ComPtr<IZARPropertyDispatch2> shown;
  if (SUCCEEDED(ComQuery(inspector().Get(), &shown))) {
    shown->SetObjectEx(container.Get(), notify, read_only ? 1 : 0);
  }
  return S_OK;
}

HRESULT NodeState::TrackContextMenu(IUnknown* target, int sub_menu, LONG x, LONG y) {
  HMENU menu = LoadMenu(AfxGetResourceHandle(), IDR_NODE_MENU);
  if (menu == nullptr) return S_OK;
  if (HMENU popup = GetSubMenu(menu, sub_menu); popup != nullptr) TrackMenu(target, popup, x, y);
  // Destroying the loaded menu also destroys the sub-menu tracked from it, so the pop-up is never
  // destroyed on its own.
  DestroyMenu(menu);
  return S_OK;
}

void NodeState::TrackMenu(IUnknown* target, HMENU menu, LONG x, LONG y) {
  ComPtr<IZARNavigatorMenu> shown;
  if (navigator()) ComQuery(navigator().Get(), &shown);
  else if (tree()) ComQuery(tree().Get(), &shown);
  // Without a navigator or tree answering IZARNavigatorMenu, no menu is shown.
  if (shown) shown->TrackPopupMenu(target, menu, x, y);
}

HRESULT MakeRecordContainer(IDispatch* record, IZARIDispatchContainer** container) {
  if (container == nullptr) return E_POINTER;
  *container = nullptr;
  ComPtr<IUnknown> made;
  HRESULT hr = CreateInProcess(CLSID_ZARDispatchContainer, &made);
  if (FAILED(hr)) return hr;
  ComPtr<IZARIDispatchContainer> filled;
  if (FAILED(ComQuery(made.Get(), &filled))) return E_FAIL;
  // The record goes in at index 0; on failure the made container is released with `filled` and
  // *container stays null.
  if (HRESULT inserted = filled->InsertAt(0, record); FAILED(inserted)) return inserted;
  *container = filled.Detach();
  return S_OK;
}

HRESULT MakeCommandState(bool enabled, IUnknown** state) {
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  ComPtr<IUnknown> made;
  // Creation failing still answers S_OK with a null state; an object without IZARCommandUI is
  // handed out with its flags unset.
  if (FAILED(CreateInProcess(CLSID_ZARCommandUI, &made))) return S_OK;
  ComPtr<IZARCommandUI> filled;
  if (SUCCEEDED(ComQuery(made.Get(), &filled))) {
    filled->SetEnabled(enabled ? 1 : 0);
    filled->SetChecked(0);
  }
  *state = made.Detach();
  return S_OK;
}

HRESULT LoadCommandText(LONG command, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = BstrFromUtf8(LoadResourceString(static_cast<int>(command))).Detach();
  return *text != nullptr ? S_OK : E_OUTOFMEMORY;
}
