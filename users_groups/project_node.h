// What the Groups node below a project and its group nodes share: the node interfaces' fixed
// answers, and commands whose enabling the host reads through IZARCommand2 and which check that
// enabling again when they run. A class names its label, image and children, and its commands.
#pragma once

#include <optional>

#include "hostapi/command.h"
#include "hostapi/help.h"
#include "hostapi/navigator.h"
#include "hostapi/navigator_node.h"
#include "manager/module_values.h"
#include "module/extension_module.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "users_groups/node_state.h"

// The steps both classes take through the host, each answering the host's result: a pop-up
// shown for `target` through the tree's menu interface (the caller destroys the menu), a topic
// of the companion pane and of the command help file. No service: E_FAIL.
HRESULT TrackProjectMenu(IZARNavigatorTree2* tree, IUnknown* target, HMENU menu, LONG x, LONG y);
HRESULT ShowProjectCompanionTopic(IZARHelp* help, LONG topic);
HRESULT ShowProjectHelpTopic(IZARHelp* help, LONG topic);

template <typename Derived, typename... Extra>
class ProjectNode
    : public ComObject<Derived, IZARNavigatorNode, Also<IZARNavigatorNode, IDispatch>,
                       IZARNavigatorNodeEvents, IZARCommand2, Also<IZARCommand2, IZARCommand>,
                       Extra...> {
 public:
  static constexpr bool kAggregatable = false;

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
  HRESULT GetTabID(LONG* tab) override { return Answer(tab_, tab); }
  HRESULT GetImageList(LONG* first_image) override {
    return Answer(ModuleFirstImage(), first_image);
  }
  HRESULT GetImageIndex(LONG* image) override { return Answer(ImageIndex(), image); }
  HRESULT GetName(BSTR* name) override {
    ModuleStateScope scope(ExtensionModuleState());
    if (name == nullptr) return E_POINTER;
    *name = nullptr;
    return Label(name);
  }
  HRESULT GetParentNodeID(LONG* parent_id) override { return Answer(parent_id_, parent_id); }
  HRESULT GetNodeID(LONG* node_id) override { return Answer(node_id_, node_id); }
  HRESULT SetNodeID(LONG node_id) override {
    node_id_ = node_id;
    return S_OK;
  }
  HRESULT HasChildren(LONG* has_children) override {
    return Answer(HasChildNodes() ? 1 : 0, has_children);
  }

  // IZARNavigatorNodeEvents: the children come with AddToNavigator, never at an expansion.
  HRESULT OnExpand(LONG, LONG) override { return S_OK; }
  HRESULT OnExpanded(LONG, LONG) override { return S_OK; }
  HRESULT OnSelect(LONG) override {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    return Selected();
  }
  HRESULT OnSelChanging(LONG, LONG) override { return S_OK; }
  HRESULT OnContextMenu(LONG, LONG x, LONG y) override {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    return ContextMenu(x, y);
  }
  HRESULT OnDrop(LONG, IUnknown*, LONG, LONG) override { return S_OK; }

  // IZARCommand: a host may run a command without asking for its state first, so a command
  // whose enabling is answered runs only while it is enabled.
  HRESULT OnCommand(LONG command) override {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    if (std::optional<bool> enabled = CommandEnabled(command); enabled && !*enabled) {
      return S_FALSE;
    }
    return RunCommand(command);
  }
  HRESULT OnUpdateCommandUI(LONG, IUnknown** state) override {
    if (state != nullptr) *state = nullptr;
    return E_NOTIMPL;
  }
  HRESULT OnGetCommandText(LONG, BSTR* text) override {
    if (text != nullptr) *text = nullptr;
    return E_NOTIMPL;
  }
  // IZARCommand2
  HRESULT OnUpdateCommandUI2(LONG command, IZARCommandUI* state) override {
    ModuleStateScope scope(ExtensionModuleState());
    ComPtr<Derived> hold(static_cast<Derived*>(this));
    std::optional<bool> enabled = CommandEnabled(command);
    if (!enabled) return S_FALSE;
    if (state == nullptr) return E_POINTER;
    state->SetEnabled(*enabled ? 1 : 0);
    state->SetChecked(0);
    return S_OK;
  }
  HRESULT OnGetMenuText(LONG, BSTR* text) override {
    if (text != nullptr) *text = nullptr;
    return E_NOTIMPL;
  }

  // The commands the two classes run.
  static constexpr LONG kCommandDelete = 49223;
  static constexpr LONG kCommandProperties = 49229;
  static constexpr LONG kCommandHelp = 49245;

 protected:
  ProjectNode() = default;

  IUnknown* NodeUnknown() { return static_cast<IZARNavigatorNode*>(this); }

  virtual HRESULT Label(BSTR* name) = 0;
  virtual LONG ImageIndex() const = 0;
  virtual bool HasChildNodes() const = 0;
  virtual HRESULT Selected() = 0;
  virtual HRESULT ContextMenu(LONG x, LONG y) = 0;
  // Null: the class gives no state for the command (the host's default applies).
  virtual std::optional<bool> CommandEnabled(LONG command) = 0;
  virtual HRESULT RunCommand(LONG command) = 0;

  LONG tab_ = 0;
  LONG parent_id_ = 0;
  LONG node_id_ = 0;

 private:
  static HRESULT Answer(LONG value, LONG* out) {
    if (out == nullptr) return E_POINTER;
    *out = value;
    return S_OK;
  }
};
