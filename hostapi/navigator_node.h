// The interfaces a navigator node implements and the host calls: what the node shows, what
// happens when the user expands, selects or right-clicks it, and renaming in place.
#pragma once

#include "platform/automation/idispatch.h"

struct IZARNavigatorNode : IDispatch {
  GATRIX_IID(0xC323D641, 0xE7F7, 0x11D0, 0x85, 0x1A, 0x00, 0xA0, 0xC9, 0x11, 0xCF, 0x2E);
  virtual HRESULT GetTabID(LONG* tab) = 0;
  virtual HRESULT GetImageList(LONG* first_image) = 0;
  virtual HRESULT GetImageIndex(LONG* image) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT GetParentNodeID(LONG* parent_id) = 0;
  virtual HRESULT GetNodeID(LONG* node_id) = 0;
  virtual HRESULT SetNodeID(LONG node_id) = 0;
  virtual HRESULT HasChildren(LONG* has_children) = 0;
};

// Expansion, selection and context menu events. The second, fourth and sixth operations are
// notifications whose results the host ignores.
struct IZARNavigatorNodeEvents : IDispatch {
  GATRIX_IID(0xDD647D54, 0xEB94, 0x11D0, 0xBB, 0x0F, 0x08, 0x00, 0x17, 0x08, 0x1C, 0x87);
  // `expanding`: non-zero low 16 bits mean the node is being opened.
  virtual HRESULT OnExpand(LONG node_id, LONG expanding) = 0;
  virtual HRESULT OnExpanded(LONG node_id, LONG expanding) = 0;
  virtual HRESULT OnSelect(LONG node_id) = 0;
  virtual HRESULT OnSelChanging(LONG node_id, LONG new_node_id) = 0;
  virtual HRESULT OnContextMenu(LONG node_id, LONG x, LONG y) = 0;
  virtual HRESULT OnDrop(LONG node_id, IUnknown* data, LONG x, LONG y) = 0;
};

struct IZARNavigatorLabelEdit : IDispatch {
  GATRIX_IID(0xF18E34A0, 0x5523, 0x11D1, 0x9B, 0x78, 0x00, 0xC0, 0xF0, 0x14, 0xDF, 0x75);
  // A failure or allow 0 keeps the navigator from starting the edit.
  virtual HRESULT CanEditLabel(LONG node_id, LONG* allow) = 0;
  virtual HRESULT OnLabelEdited(LONG node_id, BSTR label, LONG* accepted) = 0;
};
