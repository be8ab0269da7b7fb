#include "host/navigator.h"

#include <algorithm>

#include "host/framework_command_ui.h"
#include "hostapi/command.h"
#include "platform/text/ascii_case.h"

namespace {

// The tree view's expand code; its low 16 bits are what a node looks at.
constexpr LONG kExpand = 2;
constexpr LONG kCollapse = 1;

bool LabelLess(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return FoldAsciiLower(x) < FoldAsciiLower(y); });
}

}  // namespace

IUnknown* Navigator::QueryExtraInterface(REFIID riid) {
  if (IsEqualIID(riid, IidOf<IZARNavigatorTree>())) return static_cast<IZARNavigatorTree*>(this);
  return nullptr;
}

void Navigator::Shutdown() {
  // Moved out first: releasing a node may call back into the navigator.
  std::vector<std::unique_ptr<Node>> nodes = std::move(nodes_);
  nodes_.clear();
  node_count_ = 0;
  roots_.clear();
  selected_ = 0;
  for (auto& node : nodes) node.reset();
}

void Navigator::RefreshAll() {
  // Never the value that marks one node stale.
  if (++generation_ == kStale) generation_ = 0;
}

const Navigator::Node* Navigator::FreshNode(LONG node_id) const {
  const Node* node = NodeAt(node_id);
  if (node == nullptr || node->read_in == generation_) return node;
  // Reading calls the node; the navigator itself is never const.
  const_cast<Navigator*>(this)->ReadNode(node_id);
  return NodeAt(node_id);
}

NavigatorChildren* Navigator::ChildrenOf(LONG tab, LONG parent) {
  if (parent == 0) return &roots_[tab];
  Node* node = Lookup(tab, parent);
  return node == nullptr ? nullptr : &node->children;
}

void Navigator::ReadStaleChildren(LONG tab, LONG parent) {
  const uint32_t generation = generation_;
  const NavigatorChildren* children = ChildrenOf(tab, parent);
  if (children == nullptr || children->read_in == generation) return;
  for (LONG id : children->Ids()) {
    if (const Node* node = NodeAt(id); node != nullptr && node->read_in != generation) {
      ReadNode(id);
    }
  }
  // Reading calls the nodes, which may change the tree: the list is looked up again.
  if (NavigatorChildren* read = ChildrenOf(tab, parent)) read->read_in = generation;
}

Navigator::Node* Navigator::NodeAt(LONG node_id) {
  if (node_id <= 0 || static_cast<size_t>(node_id) >= nodes_.size()) return nullptr;
  return nodes_[static_cast<size_t>(node_id)].get();
}

const Navigator::Node* Navigator::NodeAt(LONG node_id) const {
  if (node_id <= 0 || static_cast<size_t>(node_id) >= nodes_.size()) return nullptr;
  return nodes_[static_cast<size_t>(node_id)].get();
}

std::unique_ptr<Navigator::Node> Navigator::Take(LONG node_id) {
  if (NodeAt(node_id) == nullptr) return nullptr;
  --node_count_;
  return std::move(nodes_[static_cast<size_t>(node_id)]);
}

Navigator::Node* Navigator::Lookup(LONG tab, LONG node_id) {
  Node* node = NodeAt(node_id);
  return node == nullptr || node->view.tab != tab ? nullptr : node;
}

std::optional<Navigator::NodeView> Navigator::Find(LONG node_id) const {
  const Node* node = FreshNode(node_id);
  if (node == nullptr) return std::nullopt;
  return node->view;
}

std::vector<LONG> Navigator::Children(LONG tab, LONG parent_id) const {
  if (parent_id == 0) {
    auto it = roots_.find(tab);
    return it == roots_.end() ? std::vector<LONG>{} : it->second.Ids();
  }
  const Node* parent = NodeAt(parent_id);
  if (parent == nullptr || parent->view.tab != tab) return {};
  return parent->children.Ids();
}

NavigatorChildren* Navigator::SiblingsOf(const Node& node) {
  if (node.view.parent == 0) return &roots_[node.view.tab];
  Node* parent = NodeAt(node.view.parent);
  return parent == nullptr ? nullptr : &parent->children;
}

void Navigator::SortChildren(NavigatorChildren* children) {
  children->StableSort([](const ChildSlot* a, const ChildSlot* b) {
    return LabelLess(static_cast<const Node*>(a)->view.label,
                     static_cast<const Node*>(b)->view.label);
  });
}

HRESULT Navigator::ReadNode(LONG node_id) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  ComPtr<IZARNavigatorNode> object = node->object;  // the node may leave the tree meanwhile
  // A refresh during the calls below makes what they answer stale again.
  const uint32_t generation = generation_;
  NodeView read;
  Bstr name;
  LONG has_children = 0;
  HRESULT hr = object->GetName(name.Out());
  if (SUCCEEDED(hr)) hr = object->GetImageIndex(&read.image);
  if (SUCCEEDED(hr)) hr = object->GetImageList(&read.image_list);
  if (SUCCEEDED(hr)) hr = object->HasChildren(&has_children);
  if (FAILED(hr)) return hr;
  node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  // Assigned in place: a label read again is mostly the one held, and its buffer is reused.
  node->view.label.assign(name.View());
  node->view.image = read.image;
  node->view.image_list = read.image_list;
  node->view.has_children = has_children != 0;
  node->read_in = generation;
  return S_OK;
}

HRESULT Navigator::AddImages(HBITMAP bitmap, IUnknown* owner, LONG* first_image) {
  if (first_image == nullptr) return E_POINTER;
  *first_image = 0;
  if (bitmap == nullptr) return E_INVALIDARG;
  LONG count = image_counter_ ? image_counter_(bitmap) : kDefaultImagesPerBitmap;
  if (count <= 0) return E_INVALIDARG;
  images_.push_back({next_image_, count, owner});
  *first_image = next_image_;
  next_image_ += count;
  return S_OK;
}

HRESULT Navigator::RemoveImages(LONG first_image, IUnknown* owner) {
  auto it = std::find_if(images_.begin(), images_.end(), [&](const ImageBlock& b) {
    return b.first == first_image && b.owner == owner;
  });
  if (it == images_.end()) return E_INVALIDARG;
  images_.erase(it);
  return S_OK;
}

HRESULT Navigator::AddNode(IUnknown* node) { return AddNode(node, kNavigatorInsertLast); }

HRESULT Navigator::AddNode(IUnknown* node, LONG insert_after) {
  if (node == nullptr) return E_POINTER;
  ComPtr<IZARNavigatorNode> object;
  if (HRESULT hr = ComQuery(node, &object); FAILED(hr)) return hr;
  LONG tab = 0;
  LONG parent = 0;
  if (HRESULT hr = object->GetTabID(&tab); FAILED(hr)) return hr;
  if (HRESULT hr = object->GetParentNodeID(&parent); FAILED(hr)) return hr;
  if (parent != 0 && Lookup(tab, parent) == nullptr) return E_INVALIDARG;

  const LONG id = next_node_id_++;
  if (nodes_.empty()) nodes_.emplace_back();  // id 0 names no node
  nodes_.resize(static_cast<size_t>(id) + 1);
  nodes_[static_cast<size_t>(id)] = std::make_unique<Node>();
  ++node_count_;
  Node& added = *nodes_[static_cast<size_t>(id)];
  added.id = id;
  added.view.id = id;
  added.view.tab = tab;
  added.view.parent = parent;
  added.object = object;
  // The node learns its id during this call, so that it may add its own children right after.
  if (HRESULT hr = object->SetNodeID(id); FAILED(hr)) {
    Take(id);
    return hr;
  }
  if (HRESULT hr = ReadNode(id); FAILED(hr)) {
    Take(id);
    return hr;
  }
  Node* placed = Lookup(tab, id);
  NavigatorChildren* siblings = placed ? SiblingsOf(*placed) : nullptr;
  if (siblings == nullptr) {  // the parent went away while the node was read
    Take(id);
    return E_INVALIDARG;
  }
  if (insert_after == kNavigatorInsertFirst) {
    siblings->InsertFirst(placed);
  } else if (insert_after == kNavigatorInsertSorted) {
    // The siblings' labels are compared: those a refresh made stale are read first. Reading
    // may call back into the navigator, so the place is looked up again afterwards.
    ReadStaleChildren(tab, parent);
    placed = Lookup(tab, id);
    siblings = placed ? SiblingsOf(*placed) : nullptr;
    if (siblings == nullptr) {
      Take(id);
      return E_INVALIDARG;
    }
    siblings->InsertSorted(placed, [](const ChildSlot* a, const ChildSlot* b) {
      return LabelLess(static_cast<const Node*>(a)->view.label,
                       static_cast<const Node*>(b)->view.label);
    });
  } else if (insert_after == kNavigatorInsertLast) {
    siblings->Append(placed);
  } else {
    siblings->InsertAfter(insert_after, placed);
  }
  return S_OK;
}

void Navigator::Erase(LONG node_id) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return;
  if (NavigatorChildren* siblings = SiblingsOf(*node)) siblings->Remove(node);
  EraseTaken(node_id);
}

void Navigator::EraseTaken(LONG node_id) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return;
  // The children leave this node's list all at once: the list goes with the node.
  for (LONG child : node->children.TakeAll()) EraseTaken(child);
  if (selected_ == node_id) selected_ = 0;
  // Released after it left the table: the last release may call back into the navigator.
  const std::unique_ptr<Node> taken = Take(node_id);
}

HRESULT Navigator::RemoveNode(LONG tab, LONG node_id) {
  if (Lookup(tab, node_id) == nullptr) return E_INVALIDARG;
  Erase(node_id);
  return S_OK;
}

HRESULT Navigator::RefreshNode(LONG tab, LONG node_id, LONG mode) {
  Node* node = Lookup(tab, node_id);
  if (node == nullptr) return E_INVALIDARG;
  refreshes_.emplace_back(node_id, mode);
  // Read when it is next looked at, as after RefreshAll: an extension refreshes every node's
  // image when its start-up completes, most of which nobody looks at.
  node->read_in = kStale;
  if (NavigatorChildren* siblings = SiblingsOf(*node)) siblings->read_in = kStale;
  return S_OK;
}

HRESULT Navigator::SelectNode(LONG tab, LONG node_id) {
  Node* node = Lookup(tab, node_id);
  if (node == nullptr) return E_INVALIDARG;
  return Click(node_id);
}

HRESULT Navigator::EditLabel(LONG tab, LONG node_id) {
  Node* node = Lookup(tab, node_id);
  if (node == nullptr) return E_INVALIDARG;
  ComPtr<IZARNavigatorLabelEdit> edit;
  if (FAILED(ComQuery(node->object.Get(), &edit))) return S_FALSE;
  LONG allow = 0;
  if (FAILED(edit->CanEditLabel(node_id, &allow)) || allow == 0) return S_FALSE;
  std::optional<std::u16string> text = label_editor_ ? label_editor_(node_id) : std::nullopt;
  if (!text) return S_FALSE;
  Bstr label(*text);
  LONG accepted = 0;
  if (HRESULT hr = edit->OnLabelEdited(node_id, label.Get(), &accepted); FAILED(hr)) return hr;
  if (accepted == 0) return S_FALSE;
  if (NodeAt(node_id) != nullptr) ReadNode(node_id);
  return S_OK;
}

HRESULT Navigator::GetNode(LONG tab, LONG node_id, IUnknown** node) {
  if (node == nullptr) return E_POINTER;
  *node = nullptr;
  Node* found = Lookup(tab, node_id);
  if (found == nullptr) return E_INVALIDARG;
  return found->object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(node));
}

HRESULT Navigator::RefreshChildren(LONG tab, LONG node_id) {
  Node* node = Lookup(tab, node_id);
  if (node == nullptr) return E_INVALIDARG;
  for (LONG child : node->children.Ids()) ReadNode(child);
  if (Node* again = Lookup(tab, node_id)) SortChildren(&again->children);
  return S_OK;
}

HRESULT Navigator::TrackPopupMenu(IUnknown* target, HMENU menu, LONG x, LONG y) {
  if (target == nullptr || menu == nullptr) return E_INVALIDARG;
  ComPtr<IZARCommand> command;
  if (HRESULT hr = ComQuery(target, &command); FAILED(hr)) return hr;
  const LONG chosen = menu_chooser_ ? menu_chooser_(target, menu, x, y) : 0;
  if (chosen == 0) return S_OK;  // dismissed
  command->OnCommand(chosen);
  return S_OK;
}

HRESULT Navigator::Expand(LONG node_id) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(node->object.Get(), &events))) return E_NOINTERFACE;
  HRESULT hr = events->OnExpand(node_id, kExpand);
  node = NodeAt(node_id);
  if (node == nullptr) return hr;
  node->view.expanded = true;
  events->OnExpanded(node_id, kExpand);
  return hr;
}

HRESULT Navigator::Collapse(LONG node_id) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  node->view.expanded = false;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(node->object.Get(), &events))) return E_NOINTERFACE;
  HRESULT hr = events->OnExpand(node_id, kCollapse << 16);
  events->OnExpanded(node_id, kCollapse << 16);
  return hr;
}

HRESULT Navigator::Click(LONG node_id) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(node->object.Get(), &events))) return E_NOINTERFACE;
  if (selected_ == node_id) return S_OK;  // a tree view reports no change of selection
  if (Node* old = NodeAt(selected_)) {
    ComPtr<IZARNavigatorNodeEvents> old_events;
    if (SUCCEEDED(ComQuery(old->object.Get(), &old_events))) {
      old_events->OnSelChanging(selected_, node_id);
    }
  }
  selected_ = node_id;
  return events->OnSelect(node_id);
}

HRESULT Navigator::RightClick(LONG node_id, LONG x, LONG y) {
  Node* node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(node->object.Get(), &events))) return E_NOINTERFACE;
  return events->OnContextMenu(node_id, x, y);
}

HRESULT Navigator::QueryCommand(LONG node_id, LONG command, bool* enabled, bool* checked) {
  if (enabled == nullptr || checked == nullptr) return E_POINTER;
  Node* node = NodeAt(node_id);
  if (node == nullptr) return E_INVALIDARG;
  // Without an answer from the node (none given, a failure, or a state object not of this
  // host) the host's default holds: enabled, not checked.
  *enabled = true;
  *checked = false;
  ComPtr<IHostCommandState> own;
  if (ComPtr<IZARCommand2> target2; SUCCEEDED(ComQuery(node->object.Get(), &target2))) {
    ComPtr<CommandUI> ui;
    if (HRESULT hr = CommandUI::CreateObject(&ui); FAILED(hr)) return hr;
    HRESULT hr = target2->OnUpdateCommandUI2(command, ui.Get());
    // Only a node that does not fill the host's object is asked the older way.
    if (hr != E_NOTIMPL) {
      if (hr != S_OK) return S_FALSE;
      own = ComPtr<IHostCommandState>(static_cast<IHostCommandState*>(ui.Get()));
    }
  }
  if (!own) {
    ComPtr<IZARCommand> target;
    if (HRESULT hr = ComQuery(node->object.Get(), &target); FAILED(hr)) return hr;
    ComPtr<IUnknown> state;
    HRESULT hr = target->OnUpdateCommandUI(command, state.GetAddressOf());
    if (hr != S_OK) return S_FALSE;
    if (FAILED(ComQuery(state.Get(), &own))) return S_FALSE;
  }
  LONG is_enabled = 1;
  LONG is_checked = 0;
  if (HRESULT read = own->GetState(&is_enabled, &is_checked); FAILED(read)) return read;
  *enabled = is_enabled != 0;
  *checked = is_checked != 0;
  return S_OK;
}
