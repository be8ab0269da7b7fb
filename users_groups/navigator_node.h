// The base of every node class the navigator shows: the node, event and change-notification
// interfaces with the protocol's state. A class names its label, image offset and children and
// overrides the steps that are its own; every COM method enters the extension's module state.
//
//   class GroupList : public NavigatorNode<GroupList, IZARACGroupList> { ... };
#pragma once

#include "hostapi/command.h"
#include "hostapi/dispatch_container.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/navigator_node.h"
#include "module/check_out_state.h"
#include "module/extension_module.h"
#include "platform/com/com_object.h"
#include "users_groups/node_com_object.h"
#include "users_groups/node_state.h"

template <typename Derived, typename... Extra>
class NavigatorNode
    : public NodeComObject<Derived, IZARNavigatorNode, Also<IZARNavigatorNode, IDispatch>,
                           IZARNavigatorNodeEvents, IZARCommand, IGdxExtPropNotify, Extra...>,
      public NodeLink {
  using Com = NodeComObject<Derived, IZARNavigatorNode, Also<IZARNavigatorNode, IDispatch>,
                            IZARNavigatorNodeEvents, IZARCommand, IGdxExtPropNotify, Extra...>;

 public:
  // Counted also as the NodeLink a parent holds.
  ULONG AddRef() override { return Com::AddRef(); }
  ULONG Release() override { return Com::Release(); }

  // The node's own IUnknown, as the navigator and the children receive it.
  IUnknown* NodeUnknown() { return static_cast<IZARNavigatorNode*>(this); }

  // Keeps what every node's Initialize is given; the class's Initialize adds its own parts.
  void InitializeNode(HWND window, IZARFrameWorkSink* framework, IGdxExtensions* extensions) {
    state_.Keep(window, framework, extensions);
  }

  // IZARNavigatorNode
  HRESULT GetTabID(LONG* tab) override { return Answer(state_.tab, tab); }
  HRESULT GetImageList(LONG* first_image) override {
    return Answer(state_.image_list, first_image);
  }
  HRESULT GetImageIndex(LONG* image) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (image == nullptr) return E_POINTER;
    if (!FixedImage() && state_.check_out == -1) state_.check_out = ReadCheckOutState();
    *image = FixedImage() ? ImageOffset()
                          : NodeImageIndex(static_cast<int>(state_.check_out), ImageOffset());
    return S_OK;
  }
  HRESULT GetName(BSTR* name) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    return Label(name);
  }
  HRESULT GetParentNodeID(LONG* parent_id) override { return Answer(state_.parent_id, parent_id); }
  HRESULT GetNodeID(LONG* node_id) override { return Answer(state_.node_id, node_id); }
  HRESULT SetNodeID(LONG node_id) override {
    ModuleStateScope scope(ExtensionModuleState());
    state_.node_id = node_id;
    return S_OK;
  }
  HRESULT HasChildren(LONG* has_children) override {
    return Answer(HasChildNodes() ? 1 : 0, has_children);
  }

  // IZARNavigatorNodeEvents
  HRESULT OnExpand(LONG, LONG expanding) override {
    ModuleStateScope scope(ExtensionModuleState());
    state_.Expand(expanding, ShownChildren(), RefillsChildren());
    return S_OK;
  }
  HRESULT OnExpanded(LONG, LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    return S_OK;
  }
  HRESULT OnSelect(LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    return SelectedInNavigator();
  }
  HRESULT OnSelChanging(LONG, LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    return S_OK;
  }
  HRESULT OnContextMenu(LONG, LONG x, LONG y) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (!HasContextMenu()) return S_OK;
    if (ContextMenuReadsState()) state_.check_out = ReadCheckOutState();
    ShowContextMenu(x, y);
    return S_OK;
  }
  HRESULT OnDrop(LONG, IUnknown*, LONG, LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    return S_OK;
  }

  // IZARCommand. The enabling rule is applied again when a command runs: a host may run a
  // command without asking for its state first.
  HRESULT OnCommand(LONG command) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (!HandlesCommand(command) || !CommandEnabled(command)) return S_FALSE;
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    return RunCommand(command);
  }
  HRESULT OnUpdateCommandUI(LONG command, IUnknown** state) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (!HandlesCommand(command)) return S_FALSE;
    return MakeCommandState(CommandEnabled(command), state);
  }
  HRESULT OnGetCommandText(LONG command, BSTR* text) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    if (!HasCommandText(command)) return S_FALSE;
    return LoadCommandText(command, text);
  }

  // IGdxExtPropNotify: the answer is the node's result (0, 1 or 17); a list answers S_OK.
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    ModuleStateScope scope(ExtensionModuleState());
    return static_cast<HRESULT>(NotifyPropChanged(object, property_id));
  }
  HRESULT ObjectDeleted(const GUID* object) override {
    ModuleStateScope scope(ExtensionModuleState());
    NotifyObjectDeleted(object);
    return S_OK;
  }

  // NodeLink
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    HRESULT hr = state_.AddSelf(NodeUnknown(), tab, parent_id, image_list, AddsSorted());
    // A list whose id came during AddNode shows its children now, else at the first expansion.
    if (SUCCEEDED(hr) && !state_.children_added &&
        (AddsChildrenAtOnce() || state_.node_id != 0)) {
      state_.AddChildren(ShownChildren());
    }
    return hr;
  }
  HRESULT RemoveFromNavigator() override {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    if (state_.children_added) state_.RemoveChildren(ShownChildren());
    return state_.RemoveSelf();
  }
  HRESULT RefreshNodes(LONG check_out_state) override {
    ModuleStateScope scope(ExtensionModuleState());
    state_.check_out = check_out_state;
    state_.Refresh(kNavigatorRefreshCheckOut);
    for (const auto& child : ShownChildren()) child->RefreshNodes(check_out_state);
    return S_OK;
  }
  LONG NotifyPropChanged(const GUID* object, LONG property_id) override {
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    LONG result = OwnPropChanged(object, property_id);
    state_.ForwardPropChanged(ChildrenShowing(object), object, property_id);
    return IsListNode() ? S_OK : result;
  }
  void NotifyObjectDeleted(const GUID* object) override {
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    OwnObjectDeleted(object);
    for (const auto& child : ChildrenShowing(object)) child->NotifyObjectDeleted(object);
  }
  void ShutdownNode() override {
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    ShutdownParts();
    state_.Release();
  }

  const NodeState& node_state() const { return state_; }

 protected:
  NavigatorNode() = default;

  // What the class says about itself.
  virtual HRESULT Label(BSTR* name) = 0;
  virtual int ImageOffset() const = 0;
  virtual bool HasChildNodes() const { return IsListNode(); }
  // A list answers S_OK to PropChanged whatever its children answered.
  virtual bool IsListNode() const { return false; }
  // Project nodes show one image whatever the data set's check-out state.
  virtual bool FixedImage() const { return false; }
  // Nodes below a group are inserted sorted; the manager-level lists are appended.
  virtual bool AddsSorted() const { return false; }
  // A group adds its fixed children with itself; lists wait for their node id.
  virtual bool AddsChildrenAtOnce() const { return false; }
  // The Permissions list only adds its children, it never rebuilds them.
  virtual bool RefillsChildren() const { return true; }
  virtual bool ContextMenuReadsState() const { return true; }

  // Snapshots of counted references: all children, and those the navigator shows.
  virtual NodeList ChildNodes() { return {}; }
  virtual NodeList ShownChildren() { return ChildNodes(); }
  // The children a notice about `object` may concern, in list order: all of them, unless the
  // class knows which of its children show the object (or hold one that does) and that the
  // others heed only notices about their own objects.
  virtual NodeList ChildrenShowing(const GUID*) { return ChildNodes(); }

  virtual int ReadCheckOutState() { return GetCheckOutState(state_.extensions().Get()); }

  // Help topics: the companion pane's at selection and the help command's.
  virtual LONG CompanionTopic() { return 0; }
  virtual LONG CommandHelpTopic() { return CompanionTopic(); }
  // At selection a list shows its topic and clears the inspector; record nodes show their record.
  virtual HRESULT SelectedInNavigator() {
    state_.ShowCompanionTopic(CompanionTopic());
    state_.ClearInspector();
    return S_OK;
  }

  // The context menu: sub-menu ContextSubMenu() of the node menu, unless the class builds its own.
  virtual bool HasContextMenu() const { return true; }
  virtual int ContextSubMenu() const { return 0; }
  virtual void ShowContextMenu(LONG x, LONG y) {
    state_.TrackContextMenu(NodeUnknown(), ContextSubMenu(), x, y);
  }

  // Commands: which the class handles, when they are enabled, what they do and which have text.
  // The shared ones run here: rename, properties and help; delete is the class's.
  virtual bool HandlesCommand(LONG) const { return false; }
  virtual bool CommandEnabled(LONG command) {
    if (command == kCommandDelete || command == kCommandRename) {
      return state_.EditAllowed() && !HasBuiltInName();
    }
    return true;
  }
  virtual HRESULT RunCommand(LONG command) {
    switch (command) {
      case kCommandDelete: return DeleteCommand();
      case kCommandRename: return state_.StartLabelEdit();
      case kCommandProperties: return state_.ShowProperties();
      case kCommandHelp: return state_.ShowHelpTopic(CommandHelpTopic());
      default: return S_FALSE;
    }
  }
  virtual HRESULT DeleteCommand() { return S_FALSE; }
  virtual bool HasCommandText(LONG) const { return false; }
  // The class's built-in names (the administrators and everyone groups) are never renamed.
  virtual bool HasBuiltInName() const { return false; }
  // A record node's answer for its own object (0, 1 or 17); the class redraws its label.
  virtual LONG OwnPropChanged(const GUID*, LONG) { return 0; }
  virtual void OwnObjectDeleted(const GUID*) {}
  // Shuts down and releases the children and the class's own kept interfaces.
  virtual void ShutdownParts() {}

  NodeState& state() { return state_; }

  // The steps of a list below the manager's root node: without a navigator (stand-alone) there
  // is nothing to show, and the answer is S_OK all the same. RemoveListChildren takes out only
  // the children, for a list node that goes with the root node.
  HRESULT AddListToNavigator(LONG tab, LONG parent_id, LONG image_list) {
    NavigatorNode::AddToNavigator(tab, parent_id, image_list);
    return S_OK;
  }
  HRESULT RemoveListChildren() {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    if (state_.children_added) state_.RemoveChildren(ChildNodes());
    return S_OK;
  }

  // The PropChanged result of a record node: 0 for another object, 1 for its own, 17 when its
  // name changed, after which the label is redrawn once the node is in the tree. A change of its
  // own object also refreshes the inspector.
  LONG AnswerOwnChange(bool own, LONG property_id, LONG name_property = 3) {
    if (!own) return 0;
    LONG result = 1;
    if (property_id == name_property) {
      if (state_.tab != 0 && state_.node_id != 0) state_.Refresh(kNavigatorRefreshLabel);
      result |= kPropChangedLabel;
    }
    if (state_.inspector()) state_.inspector()->RefreshObject();
    return result;
  }

 public:
  // The commands every node class may handle.
  static constexpr LONG kCommandDelete = 49223;
  static constexpr LONG kCommandRename = 49226;
  static constexpr LONG kCommandProperties = 49229;
  static constexpr LONG kCommandHelp = 49245;

 private:
  static HRESULT Answer(LONG value, LONG* out) {
    ModuleStateScope scope(ExtensionModuleState());
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
  }

  NodeState state_;
};

// A node that shows a record (group, user, permission set, ...) in the inspector: it hands the
// record over at selection and through the container source, and maps the inspector's property
// help requests to topics.
template <typename Derived, typename... Extra>
class RecordNavigatorNode
    : public NavigatorNode<Derived, IZARPropertyContainerSource2,
                           Also<IZARPropertyContainerSource2, IZARPropertyContainerSource>,
                           IZARDispatchNotify, Extra...> {
 public:
  // IZARPropertyContainerSource
  HRESULT GetPropertyContainer(IZARIDispatchContainer** container) override {
    if (container == nullptr) return E_POINTER;
    *container = nullptr;
    ComPtr<IDispatch> record;
    if (HRESULT hr = InspectedRecord(&record); FAILED(hr)) return hr;
    return MakeRecordContainer(record.Get(), container);
  }
  HRESULT GetDispatchNotify(IZARDispatchNotify** notify) override {
    if (notify == nullptr) return E_POINTER;
    *notify = OwnNotify();
    return S_OK;
  }
  HRESULT IsReadOnly() override { return this->node_state().check_out == 1 ? S_FALSE : S_OK; }

  // IZARDispatchNotify
  HRESULT PropertyChanged() override { return S_OK; }
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (FailsWithoutHelp() && !this->node_state().help()) return E_FAIL;
    ShowPropertyHelp(object, id);
    return S_OK;
  }

 protected:
  // The object the inspector shows, with a new reference.
  virtual HRESULT InspectedRecord(ComPtr<IDispatch>* record) = 0;
  // The companion topic of a property; the permission-set node lets its set answer instead.
  virtual LONG PropertyHelpTopic(DISPID id) { return id; }
  // Whether property help tells a host without a help service that nothing was shown (the
  // user's node and its group nodes do); the others answer S_OK all the same.
  virtual bool FailsWithoutHelp() const { return false; }
  virtual void ShowPropertyHelp(IDispatch*, DISPID id) {
    this->state().ShowCompanionTopic(PropertyHelpTopic(id));
  }
  // The companion pane at selection; the permission-set node lets its set show its own help.
  virtual void ShowSelectionHelp() { this->state().ShowCompanionTopic(this->CompanionTopic()); }
  // Whether the inspector shows the record read-only: unless the data set is checked out here.
  // Workstation nodes ask the whole edit test, right included.
  virtual bool InspectsReadOnly() { return this->node_state().check_out != 1; }

  HRESULT SelectedInNavigator() override {
    ShowSelectionHelp();
    this->state().SelectionChanged();
    ComPtr<IDispatch> record;
    if (SUCCEEDED(InspectedRecord(&record)) && record) {
      this->state().Inspect(record.Get(), OwnNotify(), InspectsReadOnly());
    }
    return S_OK;
  }

  // The node's own sink, handed out only to a host with a user interface; never counted, as
  // holding it would keep the node alive.
  IZARDispatchNotify* OwnNotify() {
    return this->node_state().framework() ? static_cast<IZARDispatchNotify*>(this) : nullptr;
  }
};

// A record node the user may rename in place: only while the data set is checked out by the
// current user, and never to or from the class's built-in names.
template <typename Derived, typename... Extra>
class RenamableNavigatorNode : public RecordNavigatorNode<Derived, IZARNavigatorLabelEdit, Extra...> {
 public:
  HRESULT CanEditLabel(LONG, LONG* allow) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (allow == nullptr) return E_POINTER;
    if (this->node_state().check_out != 1) {
      *allow = 0;
      return E_FAIL;
    }
    *allow = KeepsLabel() ? 0 : 1;
    return S_OK;
  }
  HRESULT OnLabelEdited(LONG, BSTR label, LONG* accepted) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (accepted == nullptr) return E_POINTER;
    *accepted = PutName(label) == S_OK ? 1 : 0;
    return S_OK;
  }

 protected:
  // The record's put_Name; it shows its own message when it refuses.
  virtual HRESULT PutName(BSTR name) = 0;
  // Whether editing in place is refused: for the class's built-in names, unless it keeps more.
  virtual bool KeepsLabel() const { return this->HasBuiltInName(); }
};
