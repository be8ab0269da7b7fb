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
  std::map<LONG, Node> nodes = std::move(nodes_);
  nodes_.clear();
  roots_.clear();
  selected_ = 0;
  nodes.clear();
}

void Navigator::RefreshAll() {
  std::vector<LONG> ids;
  for (const auto& [id, node] : nodes_) ids.push_back(id);
  for (LONG id : ids) ReadNode(id);
}

Navigator::Node* Navigator::Lookup(LONG tab, LONG node_id) {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end() || it->second.view.tab != tab) return nullptr;
  return &it->second;
}

std::optional<Navigator::NodeView> Navigator::Find(LONG node_id) const {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return std::nullopt;
  return it->second.view;
}

std::vector<LONG> Navigator::Children(LONG tab, LONG parent_id) const {
  if (parent_id == 0) {
    auto it = roots_.find(tab);
    return it == roots_.end() ? std::vector<LONG>{} : it->second;
  }
  auto it = nodes_.find(parent_id);
  if (it == nodes_.end() || it->second.view.tab != tab) return {};
  return it->second.children;
}

std::vector<LONG>* Navigator::SiblingsOf(const Node& node) {
  if (node.view.parent == 0) return &roots_[node.view.tab];
  auto it = nodes_.find(node.view.parent);
  return it == nodes_.end() ? nullptr : &it->second.children;
}

void Navigator::SortChildren(std::vector<LONG>* ids) {
  std::stable_sort(ids->begin(), ids->end(), [this](LONG a, LONG b) {
    return LabelLess(nodes_[a].view.label, nodes_[b].view.label);
  });
}

HRESULT Navigator::ReadNode(LONG node_id) {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  ComPtr<IZARNavigatorNode> object = it->second.object;  // the node may leave the tree meanwhile
  NodeView read = it->second.view;
  Bstr name;
  LONG has_children = 0;
  HRESULT hr = object->GetName(name.Out());
  if (SUCCEEDED(hr)) hr = object->GetImageIndex(&read.image);
  if (SUCCEEDED(hr)) hr = object->GetImageList(&read.image_list);
  if (SUCCEEDED(hr)) hr = object->HasChildren(&has_children);
  if (FAILED(hr)) return hr;
  it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  it->second.view.label = std::u16string(name.View());
  it->second.view.image = read.image;
  it->second.view.image_list = read.image_list;
  it->second.view.has_children = has_children != 0;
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
  Node& added = nodes_[id];
  added.view.id = id;
  added.view.tab = tab;
  added.view.parent = parent;
  added.object = object;
  // The node learns its id during this call, so that it may add its own children right after.
  if (HRESULT hr = object->SetNodeID(id); FAILED(hr)) {
    nodes_.erase(id);
    return hr;
  }
  if (HRESULT hr = ReadNode(id); FAILED(hr)) {
    nodes_.erase(id);
    return hr;
  }
  Node* placed = Lookup(tab, id);
  std::vector<LONG>* siblings = placed ? SiblingsOf(*placed) : nullptr;
  if (siblings == nullptr) {  // the parent went away while the node was read
    nodes_.erase(id);
    return E_INVALIDARG;
  }
  if (insert_after == kNavigatorInsertFirst) {
    siblings->insert(siblings->begin(), id);
  } else if (insert_after == kNavigatorInsertSorted) {
    auto at = std::upper_bound(siblings->begin(), siblings->end(), id, [this](LONG a, LONG b) {
      return LabelLess(nodes_[a].view.label, nodes_[b].view.label);
    });
    siblings->insert(at, id);
  } else {
    auto after = std::find(siblings->begin(), siblings->end(), insert_after);
    siblings->insert(after == siblings->end() ? siblings->end() : after + 1, id);
  }
  return S_OK;
}

void Navigator::Erase(LONG node_id) {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return;
  std::vector<LONG> children = it->second.children;
  for (LONG child : children) Erase(child);
  it = nodes_.find(node_id);
  if (it == nodes_.end()) return;
  if (std::vector<LONG>* siblings = SiblingsOf(it->second)) {
    siblings->erase(std::remove(siblings->begin(), siblings->end(), node_id), siblings->end());
  }
  if (selected_ == node_id) selected_ = 0;
  // Released after it left the map: the last release may call back into the navigator.
  ComPtr<IZARNavigatorNode> object = std::move(it->second.object);
  nodes_.erase(it);
}

HRESULT Navigator::RemoveNode(LONG tab, LONG node_id) {
  if (Lookup(tab, node_id) == nullptr) return E_INVALIDARG;
  Erase(node_id);
  return S_OK;
}

HRESULT Navigator::RefreshNode(LONG tab, LONG node_id, LONG mode) {
  if (Lookup(tab, node_id) == nullptr) return E_INVALIDARG;
  refreshes_.emplace_back(node_id, mode);
  return ReadNode(node_id);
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
  if (nodes_.count(node_id) != 0) ReadNode(node_id);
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
  std::vector<LONG> children = node->children;
  for (LONG child : children) ReadNode(child);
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
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(it->second.object.Get(), &events))) return E_NOINTERFACE;
  HRESULT hr = events->OnExpand(node_id, kExpand);
  it = nodes_.find(node_id);
  if (it == nodes_.end()) return hr;
  it->second.view.expanded = true;
  events->OnExpanded(node_id, kExpand);
  return hr;
}

HRESULT Navigator::Collapse(LONG node_id) {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  it->second.view.expanded = false;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(it->second.object.Get(), &events))) return E_NOINTERFACE;
  HRESULT hr = events->OnExpand(node_id, kCollapse << 16);
  events->OnExpanded(node_id, kCollapse << 16);
  return hr;
}

HRESULT Navigator::Click(LONG node_id) {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(it->second.object.Get(), &events))) return E_NOINTERFACE;
  if (selected_ == node_id) return S_OK;  // a tree view reports no change of selection
  if (auto old = nodes_.find(selected_); old != nodes_.end()) {
    ComPtr<IZARNavigatorNodeEvents> old_events;
    if (SUCCEEDED(ComQuery(old->second.object.Get(), &old_events))) {
      old_events->OnSelChanging(selected_, node_id);
    }
  }
  selected_ = node_id;
  return events->OnSelect(node_id);
}

HRESULT Navigator::RightClick(LONG node_id, LONG x, LONG y) {
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  ComPtr<IZARNavigatorNodeEvents> events;
  if (FAILED(ComQuery(it->second.object.Get(), &events))) return E_NOINTERFACE;
  return events->OnContextMenu(node_id, x, y);
}

HRESULT Navigator::QueryCommand(LONG node_id, LONG command, bool* enabled, bool* checked) {
  if (enabled == nullptr || checked == nullptr) return E_POINTER;
  auto it = nodes_.find(node_id);
  if (it == nodes_.end()) return E_INVALIDARG;
  // Without an answer from the node (none given, a failure, or a state object not of this
  // host) the host's default holds: enabled, not checked.
  *enabled = true;
  *checked = false;
  ComPtr<IHostCommandState> own;
  if (ComPtr<IZARCommand2> target2; SUCCEEDED(ComQuery(it->second.object.Get(), &target2))) {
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
    if (HRESULT hr = ComQuery(it->second.object.Get(), &target); FAILED(hr)) return hr;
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
