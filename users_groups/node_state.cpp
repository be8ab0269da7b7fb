#include "users_groups/node_state.h"

#include "idl/gatrix_classes.h"
#include "manager/edit_checks.h"

namespace {

// A failed lookup leaves the service absent; every use tests for it.
template <typename Find, typename... Out>
void LookUp(Find find, Out*... out) {
  ComPtr<IUnknown> found;
  if (FAILED(find(found.GetAddressOf())) || !found) return;
  (ComQuery(found.Get(), out), ...);
}

}  // namespace

void NodeState::Keep(HWND owner, IZARFrameWorkSink* sink, IGdxExtensions* extension_list) {
  extensions = extension_list;
  if (extensions) {
    LookUp([&](IUnknown** found) { return extensions->FindGdxExtension(CLSID_ZARGatrix, found); },
           &manager, &manager_priv);
  }
  window = owner;
  framework = sink;
  if (!framework) return;
  LookUp([&](IUnknown** found) { return framework->FindService(kServiceHelp, found); }, &help);
  LookUp([&](IUnknown** found) { return framework->FindTool(kToolNavigator, found); }, &navigator,
         &tree);
  LookUp([&](IUnknown** found) { return framework->FindTool(kToolPropertyInspector, found); },
         &inspector);
  LookUp(
      [&](IUnknown** found) {
        return framework->FindFrameWorkExtension(kExtensionToolManager, found);
      },
      &tool_manager);
}

void NodeState::Release() {
  tool_manager = nullptr;
  inspector = nullptr;
  tree = nullptr;
  navigator = nullptr;
  help = nullptr;
  manager_priv = nullptr;
  manager = nullptr;
  extensions = nullptr;
  framework = nullptr;
}

bool NodeState::EditAllowed() const {
  return CanEditCheckedOut(check_out, manager_priv.Get(), manager.Get());
}

HRESULT NodeState::AddSelf(IUnknown* self, LONG tab_id, LONG parent, LONG images, bool sorted) {
  tab = tab_id;
  parent_id = parent;
  image_list = images;
  node_id = 0;
  if (sorted) return tree ? tree->AddNode(self, kNavigatorInsertSorted) : E_FAIL;
  return navigator ? navigator->AddNode(self) : E_FAIL;
}

HRESULT NodeState::RemoveSelf() {
  if (navigator) return navigator->RemoveNode(tab, node_id);
  return tree ? tree->RemoveNode(tab, node_id) : E_FAIL;
}

void NodeState::Refresh(LONG mode) {
  if (navigator) {
    navigator->RefreshNode(tab, node_id, mode);
  } else if (tree) {
    tree->RefreshNode(tab, node_id, mode);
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
    if (child->NotifyPropChanged(object, property_id) & kPropChangedLabel) refill = true;
  }
}
