// The navigator state every node keeps and the steps of the node protocol that do not depend
// on the node's class: adding, removing, refreshing and refilling in the host's navigator.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "hostapi/help.h"
#include "hostapi/host_windows.h"
#include "hostapi/inspector.h"
#include "hostapi/navigator.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "users_groups/node_link.h"

struct NodeState {
  HWND window = nullptr;
  ComPtr<IZARFrameWorkSink> framework;  // null: no user interface, no host lookups
  ComPtr<IGdxExtensions> extensions;
  ComPtr<IZARGatrix> manager;
  ComPtr<IZARGatrix_Priv> manager_priv;
  // Host services, present only with a framework sink whose lookup succeeded.
  ComPtr<IZARHelp> help;
  ComPtr<IZARNavigator> navigator;
  ComPtr<IZARNavigatorTree> tree;
  ComPtr<IZARPropertyDispatch> inspector;
  ComPtr<IZARToolManager> tool_manager;

  LONG tab = 0;
  LONG parent_id = 0;
  LONG image_list = 0;
  LONG node_id = 0;
  LONG check_out = -1;  // not read yet
  bool children_added = false;
  bool refill = false;

  // Keeps what Initialize is given, finds the manager through the extension list and, with a
  // framework sink, the host's help, navigator, inspector and tool manager.
  void Keep(HWND owner, IZARFrameWorkSink* sink, IGdxExtensions* extension_list);
  void Release();

  // Whether the user may edit through this node: the data set checked out by the current user,
  // as the node last read it, and that user granted EditGatrix.
  bool EditAllowed() const;

  // Stores the place in the tree and adds `self`: appended, or sorted among its siblings.
  HRESULT AddSelf(IUnknown* self, LONG tab_id, LONG parent, LONG images, bool sorted);
  HRESULT RemoveSelf();
  void Refresh(LONG mode);

  void AddChildren(const NodeList& children);
  void RemoveChildren(const NodeList& children);
  // Opening: the first adds the children, later ones rebuild them once a child's label changed.
  void Expand(LONG expanding, const NodeList& children, bool may_refill);
  // Forwards to every child; a child's label change marks the list for a rebuild.
  void ForwardPropChanged(const NodeList& children, const GUID* object, LONG property_id);
};
