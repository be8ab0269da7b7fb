// The Groups node below a project in the navigator and its group nodes: the manager node keeps
// the project's list of groups (by GUID, in the project's own data), the group nodes wrap the
// data set's group records, and the host listens to the list's changes through the events.
#pragma once

#include "hostapi/dispatch_container.h"
#include "idl/zar_ac_group_obj.h"
#include "platform/automation/variant.h"
#include "platform/com/unknown.h"

struct IZARACGroupNodeParent;

struct IZARACGroupNodeMgr : IUnknown {
  GATRIX_IID(0xC736F33D, 0x1AD7, 0x4B11, 0x8D, 0x83, 0x74, 0x76, 0xE4, 0xD4, 0x1C, 0x0A);
  virtual HRESULT Initialize(IUnknown* framework, IUnknown* navigator) = 0;
  virtual HRESULT Shutdown() = 0;
  // show_group_node 0 puts the group nodes directly below the parent (the project's node).
  virtual HRESULT AddToNavigator(LONG show_group_node, LONG tab, LONG parent_node_id) = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT CreateDefaultGroups() = 0;
  // VT_EMPTY, VT_UNKNOWN (one node) or VT_ARRAY | VT_UNKNOWN; the caller clears it.
  virtual HRESULT GetGroups(VARIANT* groups) = 0;
  virtual HRESULT AddGroup(IZARACGroupObj* group, LONG add_to_navigator) = 0;
  // S_FALSE (perms untouched) while the list is empty.
  virtual HRESULT GetPermsForUser(BSTR user, GUID* area, IUnknown** perms) = 0;
  virtual HRESULT LoadXML(IUnknown* node) = 0;
  virtual HRESULT SaveXML(IUnknown* node) = 0;
  virtual HRESULT SetCheckoutStatus(LONG status) = 0;
};

struct IZARACGroupNodeParent : IUnknown {
  GATRIX_IID(0x61C3CC68, 0x0F80, 0x4D41, 0x91, 0x7C, 0xB8, 0x57, 0xC6, 0x54, 0xC4, 0x67);
  virtual HRESULT IsAdminGroup(GUID* group) = 0;
  virtual HRESULT CanAddDeleteGroups() = 0;
  virtual HRESULT DeleteGroupNode(GUID* group) = 0;
  virtual HRESULT NotifyNodeSelected(LONG node_id, IDispatch* group, IZARDispatchNotify* notify) = 0;
};

struct IZARACGroupNode : IUnknown {
  GATRIX_IID(0xB3FC88D1, 0xC4A6, 0x4D01, 0xA2, 0x99, 0x98, 0xB6, 0x9F, 0x90, 0x21, 0x4F);
  virtual HRESULT Initialize(IUnknown* framework, IUnknown* navigator,
                             IZARACGroupNodeParent* parent, IZARACGroupObj* group) = 0;
  virtual HRESULT Shutdown() = 0;
  // node_id may be null.
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node_id, LONG* node_id) = 0;
  virtual HRESULT GetGroupObject(IZARACGroupObj** group) = 0;
};

// Outgoing: called on every connected sink in connection order.
struct IZARACGroupNodeMgrEvents : IUnknown {
  GATRIX_IID(0xFD8794A5, 0x3E1E, 0x11D3, 0x94, 0x6D, 0x00, 0x50, 0x04, 0x14, 0x6E, 0x9A);
  virtual HRESULT OnGroupAdded(LONG tab, LONG node_id, IZARACGroupObj* group) = 0;
  // Anything but S_OK vetoes the deletion.
  virtual HRESULT CanDeleteGroup(LONG tab, LONG node_id, IZARACGroupObj* group) = 0;
  virtual HRESULT OnGroupSelected(LONG tab, LONG node_id) = 0;
};
