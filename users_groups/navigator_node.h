// The base of every node class the navigator shows: the node, event and change-notification
// interfaces with the protocol's state. A class names its label, image offset and children and
// overrides the steps that are its own; every COM method enters the extension's module state.
//
//   class GroupList : public NavigatorNode<GroupList, IZARACGroupList> { ... };
#pragma once

#include "hostapi/gdx_extensions.h"
#include "hostapi/navigator_node.h"
#include "module/check_out_state.h"
#include "module/extension_module.h"
#include "platform/com/com_object.h"
#include "users_groups/node_state.h"

template <typename Derived, typename... Extra>
class NavigatorNode
    : public ComObject<Derived, IZARNavigatorNode, Also<IZARNavigatorNode, IDispatch>,
                       IZARNavigatorNodeEvents, IGdxExtPropNotify, Extra...>,
      public NodeLink {
  using Com = ComObject<Derived, IZARNavigatorNode, Also<IZARNavigatorNode, IDispatch>,
                        IZARNavigatorNodeEvents, IGdxExtPropNotify, Extra...>;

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

  // IDispatch: the host reads nodes through their vtables only.
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    return E_NOTIMPL;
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
    return Select();
  }
  HRESULT OnSelChanging(LONG, LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    return S_OK;
  }
  HRESULT OnContextMenu(LONG, LONG x, LONG y) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (ContextMenuReadsState()) state_.check_out = ReadCheckOutState();
    return ShowContextMenu(x, y);
  }
  HRESULT OnDrop(LONG, IUnknown*, LONG, LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    return S_OK;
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
  void RefreshNodes(LONG check_out_state) override {
    ModuleStateScope scope(ExtensionModuleState());
    state_.check_out = check_out_state;
    state_.Refresh(kNavigatorRefreshCheckOut);
    for (const auto& child : ShownChildren()) child->RefreshNodes(check_out_state);
  }
  LONG NotifyPropChanged(const GUID* object, LONG property_id) override {
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    LONG result = OwnPropChanged(object, property_id);
    state_.ForwardPropChanged(ChildNodes(), object, property_id);
    return IsListNode() ? S_OK : result;
  }
  void NotifyObjectDeleted(const GUID* object) override {
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    OwnObjectDeleted(object);
    for (const auto& child : ChildNodes()) child->NotifyObjectDeleted(object);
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

  virtual int ReadCheckOutState() { return GetCheckOutState(state_.extensions.Get()); }
  virtual HRESULT Select() { return S_OK; }
  virtual HRESULT ShowContextMenu(LONG, LONG) { return S_OK; }
  // A record node's answer for its own object (0, 1 or 17); the class redraws its label.
  virtual LONG OwnPropChanged(const GUID*, LONG) { return 0; }
  virtual void OwnObjectDeleted(const GUID*) {}
  // Shuts down and releases the children and the class's own kept interfaces.
  virtual void ShutdownParts() {}

  NodeState& state() { return state_; }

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
    if (state_.inspector) state_.inspector->RefreshObject();
    return result;
  }

 private:
  static HRESULT Answer(LONG value, LONG* out) {
    ModuleStateScope scope(ExtensionModuleState());
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
  }

  NodeState state_;
};

// A node the user may rename in place: only while the data set is checked out by the current
// user, and never to or from the class's built-in names.
template <typename Derived, typename... Extra>
class RenamableNavigatorNode : public NavigatorNode<Derived, IZARNavigatorLabelEdit, Extra...> {
 public:
  HRESULT CanEditLabel(LONG, LONG* allow) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (allow == nullptr) return E_POINTER;
    if (this->node_state().check_out != 1) return E_FAIL;
    *allow = HasBuiltInName() ? 0 : 1;
    return S_OK;
  }
  HRESULT OnLabelEdited(LONG, BSTR label, LONG* accepted) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (accepted == nullptr) return E_POINTER;
    *accepted = PutName(label) == S_OK ? 1 : 0;
    return S_OK;
  }

 protected:
  virtual bool HasBuiltInName() const { return false; }
  // The record's put_Name; it shows its own message when it refuses.
  virtual HRESULT PutName(BSTR name) = 0;
};
