#include "users_groups/node_state.h"

void NodeState::Keep(HWND owner, IZARFrameWorkSink* sink, IGdxExtensions* extension_list) {
  window = owner;
  extensions = extension_list;
  framework = sink;
  if (!framework) return;
  ComPtr<IUnknown> tool;
  // A failed lookup leaves the navigator absent; every use tests for it.
  if (SUCCEEDED(framework->FindTool(kToolNavigator, tool.GetAddressOf())) && tool) {
    ComQuery(tool.Get(), &navigator);
    ComQuery(tool.Get(), &tree);
  }
}

void NodeState::Release() {
  tree = nullptr;
  navigator = nullptr;
  extensions = nullptr;
  framework = nullptr;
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
