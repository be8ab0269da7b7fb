// What a node asks of its child nodes, whatever their class: a parent keeps its children as
// counted NodeLink references and walks snapshots of them.
#pragma once

#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/types.h"

class NodeLink {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

  virtual HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  // The manager's folded check-out state after a change; the node redraws and passes it down.
  virtual HRESULT RefreshNodes(LONG state) = 0;
  // 0: not this node's object; 1: its object; 17: its object's name changed (bit 0x10).
  virtual LONG NotifyPropChanged(const GUID* object, LONG property_id) = 0;
  virtual void NotifyObjectDeleted(const GUID* object) = 0;
  // Releases every kept interface and the children; breaks the cycles between parent and child.
  virtual void ShutdownNode() = 0;

 protected:
  ~NodeLink() = default;
};

using NodeList = std::vector<ComPtr<NodeLink>>;

// The bit of a PropChanged result that tells a list to rebuild its children at the next expansion.
inline constexpr LONG kPropChangedLabel = 0x10;
