// The navigator state every node keeps and the steps of the node protocol that do not depend
// on the node's class: adding, removing, refreshing and refilling in the host's navigator.
#pragma once

#include <memory>

#include "hostapi/command.h"
#include "hostapi/dispatch_container.h"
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

// What a node finds through the host objects its Initialize is given. The nodes given the same
// host objects find the same services, and share one copy of them: a large data set shows a
// quarter of a million nodes, which would otherwise each hold and count ten references.
struct NodeServices {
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
};

struct NodeState {
  // What Keep found; all null before Keep and after Release.
  HWND window() const { return services().window; }
  const ComPtr<IZARFrameWorkSink>& framework() const { return services().framework; }
  const ComPtr<IGdxExtensions>& extensions() const { return services().extensions; }
  const ComPtr<IZARGatrix>& manager() const { return services().manager; }
  const ComPtr<IZARGatrix_Priv>& manager_priv() const { return services().manager_priv; }
  const ComPtr<IZARHelp>& help() const { return services().help; }
  const ComPtr<IZARNavigator>& navigator() const { return services().navigator; }
  const ComPtr<IZARNavigatorTree>& tree() const { return services().tree; }
  const ComPtr<IZARPropertyDispatch>& inspector() const { return services().inspector; }
  const ComPtr<IZARToolManager>& tool_manager() const { return services().tool_manager; }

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

  // What the node's commands and selection ask of the host; an absent service does nothing.
  // The help file's topic: S_FALSE when it was not shown.
  HRESULT ShowHelpTopic(LONG topic);
  void ShowCompanionTopic(LONG topic);
  HRESULT ShowProperties();
  HRESULT StartLabelEdit();
  HRESULT SelectInNavigator();
  // Lets the parent sort its children again, after this node's label changed.
  void ResortSiblings();
  // Asks before a deletion unless the data set is being rebuilt (undo), is not checked out here
  // or there is no user interface; false: the user cancelled.
  bool ConfirmDelete(int text_id, int caption_id);
  // Tells the host that the selection moved to a record node.
  void SelectionChanged();
  void ClearInspector();
  // Hands `record` to the inspector, read-only or not as the node decides; the inspector is
  // left as it was when no container can be made.
  HRESULT Inspect(IDispatch* record, IZARDispatchNotify* notify, bool read_only);
  // Shows sub-menu `sub_menu` of the node menu for `target` and destroys the menu afterwards.
  HRESULT TrackContextMenu(IUnknown* target, int sub_menu, LONG x, LONG y);
  // Shows a menu the node built for `target`; the caller destroys it.
  void TrackMenu(IUnknown* target, HMENU menu, LONG x, LONG y);

 private:
  const NodeServices& services() const;

  std::shared_ptr<const NodeServices> services_;
};

// A new container holding `record` at index 0.
HRESULT MakeRecordContainer(IDispatch* record, IZARIDispatchContainer** container);
// A new ZARCommandUI filled with the command's state; null (and still S_OK) when the host has
// no such class.
HRESULT MakeCommandState(bool enabled, IUnknown** state);

// The language string whose id is the command's: a new BSTR the caller frees.
HRESULT LoadCommandText(LONG command, BSTR* text);

// The help file of the command and of the selection's companion pane.
inline constexpr char16_t kCommandHelpFile[] = u"VIZor.chm";
inline constexpr char16_t kCompanionHelpFile[] = u"VEDUZar.chm";
