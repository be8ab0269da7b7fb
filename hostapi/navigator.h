// The host's navigator: a tree of extension nodes per tab. IZARNavigator appends, the tree
// interfaces insert at a chosen place; IZARNavigatorMenu shows a node's pop-up menu. Implemented
// by the host; nodes call it, and the host drives the nodes through navigator_node.h.
#pragma once

#include "hostapi/handles.h"
#include "platform/com/unknown.h"

// Insert-after values of the tree's AddNode (the tree-view values); any other value is the id
// of the sibling to insert after.
inline constexpr LONG kNavigatorInsertFirst = static_cast<LONG>(0xFFFF0001);
inline constexpr LONG kNavigatorInsertLast = static_cast<LONG>(0xFFFF0002);
inline constexpr LONG kNavigatorInsertSorted = static_cast<LONG>(0xFFFF0003);

// Refresh modes the extension passes; the navigator re-reads the node for every mode.
inline constexpr LONG kNavigatorRefreshCheckOut = 3;
inline constexpr LONG kNavigatorRefreshLabel = 4096;

struct IZARNavigator : IUnknown {
  GATRIX_IID(0x205FAB81, 0x9DAA, 0x4479, 0xBB, 0x64, 0xBC, 0x3C, 0x6D, 0x53, 0x28, 0x45);
  // Copies the bitmap's images (the caller frees the bitmap); the first index is never 0.
  virtual HRESULT AddImages(HBITMAP bitmap, IUnknown* owner, LONG* first_image) = 0;
  virtual HRESULT RemoveImages(LONG first_image, IUnknown* owner) = 0;
  // Reads the node through IZARNavigatorNode and gives it its id (never 0) during the call.
  virtual HRESULT AddNode(IUnknown* node) = 0;
  virtual HRESULT RemoveNode(LONG tab, LONG node_id) = 0;
  virtual HRESULT RefreshNode(LONG tab, LONG node_id, LONG mode) = 0;
  virtual HRESULT SelectNode(LONG tab, LONG node_id) = 0;
  virtual HRESULT EditLabel(LONG tab, LONG node_id) = 0;
  virtual HRESULT GetNode(LONG tab, LONG node_id, IUnknown** node) = 0;
};

struct IZARNavigatorTree : IUnknown {
  GATRIX_IID(0x24E02598, 0x6EE3, 0x4705, 0x9F, 0x60, 0x99, 0x88, 0x37, 0x4E, 0x0D, 0x43);
  virtual HRESULT AddImages(HBITMAP bitmap, IUnknown* owner, LONG* first_image) = 0;
  virtual HRESULT RemoveImages(LONG first_image, IUnknown* owner) = 0;
  virtual HRESULT AddNode(IUnknown* node, LONG insert_after) = 0;
  virtual HRESULT RemoveNode(LONG tab, LONG node_id) = 0;
  virtual HRESULT RefreshNode(LONG tab, LONG node_id, LONG mode) = 0;
  virtual HRESULT SelectNode(LONG tab, LONG node_id) = 0;
  virtual HRESULT EditLabel(LONG tab, LONG node_id) = 0;
  virtual HRESULT GetNode(LONG tab, LONG node_id, IUnknown** node) = 0;
};

struct IZARNavigatorTree2 : IZARNavigatorTree {
  GATRIX_IID(0x3BCA81B6, 0xB6A1, 0x4893, 0xAC, 0x49, 0x7A, 0xBF, 0x63, 0xF2, 0x73, 0x24);
  // Re-reads the children's labels and sorts them again (after a rename).
  virtual HRESULT RefreshChildren(LONG tab, LONG node_id) = 0;
};

struct IZARNavigatorMenu : IUnknown {
  GATRIX_IID(0x029B013E, 0x4CF4, 0x43B4, 0x85, 0xFE, 0x54, 0x32, 0x01, 0xF4, 0xB6, 0x6B);
  // Shows the pop-up; the chosen command goes to the target's IZARCommand::OnCommand.
  virtual HRESULT TrackPopupMenu(IUnknown* target, HMENU menu, LONG x, LONG y) = 0;
};
