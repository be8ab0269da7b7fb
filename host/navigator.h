// The host's navigator: a tree of extension nodes per tab, read through the node interfaces.
// The host (or a test standing for the user) expands, selects, renames and right-clicks nodes
// through the public methods; which command a pop-up menu gives comes from the menu chooser.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/navigator_children.h"
#include "hostapi/navigator.h"
#include "hostapi/navigator_node.h"
#include "platform/com/com_object.h"

class Navigator : public ComObject<Navigator, IZARNavigator, IZARNavigatorTree2, IZARNavigatorMenu> {
 public:
  // What the user picks from a pop-up menu: a command id, or 0 to dismiss it.
  using MenuChooser = std::function<LONG(IUnknown* target, HMENU menu, LONG x, LONG y)>;
  // The text the user types into a label being edited; nothing cancels the edit.
  using LabelEditor = std::function<std::optional<std::u16string>(LONG node_id)>;
  // How many images a bitmap holds.
  using ImageCounter = std::function<LONG(HBITMAP bitmap)>;

  // Images reserved per bitmap while no image counter is set: more than any strip the
  // extension ships.
  static constexpr LONG kDefaultImagesPerBitmap = 64;

  struct NodeView {
    LONG id = 0;
    LONG tab = 0;
    LONG parent = 0;
    std::u16string label;
    LONG image = 0;
    LONG image_list = 0;
    bool has_children = false;
    bool expanded = false;
  };

  void SetMenuChooser(MenuChooser chooser) { menu_chooser_ = std::move(chooser); }
  void SetLabelEditor(LabelEditor editor) { label_editor_ = std::move(editor); }
  void SetImageCounter(ImageCounter counter) { image_counter_ = std::move(counter); }

  // The user's actions. Each returns the node's answer, or E_INVALIDARG for an unknown id.
  HRESULT Expand(LONG node_id);
  HRESULT Collapse(LONG node_id);
  HRESULT Click(LONG node_id);  // selects the node
  HRESULT RightClick(LONG node_id, LONG x, LONG y);
  // Asks the node for the command's state: an IZARCommand2 node fills a host CommandUI (one
  // answering E_NOTIMPL, and an IZARCommand-only node, hand back their own ZARCommandUI).
  // S_FALSE: the node gave no state (or failed to), and the host's default, enabled, holds.
  HRESULT QueryCommand(LONG node_id, LONG command, bool* enabled, bool* checked);

  // What the tree shows.
  std::optional<NodeView> Find(LONG node_id) const;
  bool Contains(LONG node_id) const { return NodeAt(node_id) != nullptr; }
  std::vector<LONG> Children(LONG tab, LONG parent_id) const;  // parent 0: the tab's roots
  LONG selected() const { return selected_; }
  size_t node_count() const { return node_count_; }
  // The id the next node will get: it changes exactly when a node is added.
  LONG next_node_id() const { return next_node_id_; }
  // Refresh modes received, in order, per node id.
  const std::vector<std::pair<LONG, LONG>>& refreshes() const { return refreshes_; }

  // Every node is read again (labels and images) after a change reported from outside: each
  // when it is next looked at, as a tree view repaints what it shows. A change notice costs no
  // walk over a quarter of a million nodes, and several notices before a look cost one read.
  // RefreshNode does the same for one node.
  void RefreshAll();

  // Lets go of every node (they hold the framework, which holds the navigator).
  void Shutdown();

  // IZARNavigator and IZARNavigatorTree2
  HRESULT AddImages(HBITMAP bitmap, IUnknown* owner, LONG* first_image) override;
  HRESULT RemoveImages(LONG first_image, IUnknown* owner) override;
  HRESULT AddNode(IUnknown* node) override;
  HRESULT AddNode(IUnknown* node, LONG insert_after) override;
  HRESULT RemoveNode(LONG tab, LONG node_id) override;
  HRESULT RefreshNode(LONG tab, LONG node_id, LONG mode) override;
  HRESULT SelectNode(LONG tab, LONG node_id) override;
  HRESULT EditLabel(LONG tab, LONG node_id) override;
  HRESULT GetNode(LONG tab, LONG node_id, IUnknown** node) override;
  HRESULT RefreshChildren(LONG tab, LONG node_id) override;
  // IZARNavigatorMenu
  HRESULT TrackPopupMenu(IUnknown* target, HMENU menu, LONG x, LONG y) override;

  IUnknown* QueryExtraInterface(REFIID riid);
  void FinalRelease() { Shutdown(); }

 private:
  // The map keeps each node at one address, which its parent's list of children holds.
  struct Node : ChildSlot {
    NodeView view;
    ComPtr<IZARNavigatorNode> object;
    NavigatorChildren children;
    uint32_t read_in = 0;  // the generation of the last read
  };
  struct ImageBlock {
    LONG first;
    LONG count;
    const void* owner;  // identity only, never called: holding the owner would keep it alive
  };

  HRESULT ReadNode(LONG node_id);
  // The node, read again first when a refresh came after its last read; null when there is
  // none (also when it left the tree while it was read).
  const Node* FreshNode(LONG node_id) const;
  // Reads again the children of `parent` (0: the tab's roots) that a refresh made stale; costs
  // nothing when no refresh came since they were all read.
  void ReadStaleChildren(LONG tab, LONG parent);
  NavigatorChildren* SiblingsOf(const Node& node);
  // The list of children of `parent` (0: the tab's roots); null when there is no such node.
  NavigatorChildren* ChildrenOf(LONG tab, LONG parent);
  void SortChildren(NavigatorChildren* children);
  void Erase(LONG node_id);
  // Erases a node that is in no list of children any more, with everything below it.
  void EraseTaken(LONG node_id);
  Node* Lookup(LONG tab, LONG node_id);
  Node* NodeAt(LONG node_id);
  const Node* NodeAt(LONG node_id) const;
  // Takes the node out of the table; the caller releases it.
  std::unique_ptr<Node> Take(LONG node_id);

  // Indexed by id. Ids are never given twice, so a node that leaves the tree leaves an empty
  // slot; a look-up costs no search, which a tree of a quarter million nodes notices.
  std::vector<std::unique_ptr<Node>> nodes_;
  size_t node_count_ = 0;
  // Counts the refreshes: a node read in an older generation is read again when looked at.
  uint32_t generation_ = 0;
  // The read generation of a node (or list of children) refreshed on its own: never current.
  static constexpr uint32_t kStale = UINT32_MAX;
  std::map<LONG, NavigatorChildren> roots_;  // per tab
  std::vector<ImageBlock> images_;
  std::vector<std::pair<LONG, LONG>> refreshes_;
  LONG next_node_id_ = 1;
  LONG next_image_ = 1;
  LONG selected_ = 0;
  MenuChooser menu_chooser_;
  LabelEditor label_editor_;
  ImageCounter image_counter_;
};
