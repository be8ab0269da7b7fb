// A navigator node for the framework tests: it answers the node interfaces as an extension's
// node does, records what the host asks of it, and can add children when it is expanded.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hostapi/command.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/navigator.h"
#include "hostapi/navigator_node.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/runtime.h"

class TestNode : public ComObject<TestNode, IZARNavigatorNode, IZARNavigatorNodeEvents,
                                  IZARNavigatorLabelEdit, IZARCommand2, Also<IZARCommand2, IZARCommand>,
                                  IGdxExtPropNotify> {
 public:
  // Set up by the test.
  std::u16string label = u"node";
  LONG tab = 1;
  LONG parent = 0;
  LONG image = 5;
  LONG image_list = 1;
  bool allow_rename = true;
  bool command_enabled = true;
  HRESULT command_answer = S_OK;  // anything else: no state, this answer instead
  // What OnUpdateCommandUI2 answers; S_OK fills the host's object from command_enabled.
  HRESULT command2_answer = E_NOTIMPL;
  std::vector<ComPtr<TestNode>> children;  // added on the first expansion
  ComPtr<IZARNavigatorTree> navigator;     // where children and menus go
  LONG popup_x = 0;
  std::function<void()> on_select;  // what selecting it does beyond being recorded

  // What the host did.
  LONG id = 0;
  LONG id_seen_when_named = -1;  // the id the node had when the navigator read its label
  std::vector<LONG> expansions;
  std::vector<LONG> selections;
  std::vector<LONG> commands;
  int prop_notifications = 0;
  int own_state_requests = 0;  // OnUpdateCommandUI calls
  bool children_added = false;

  void Shutdown() {
    navigator = nullptr;
    on_select = nullptr;
    for (auto& child : children) child->Shutdown();
    children.clear();
  }

  // IDispatch: the host does not call it on nodes.
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT GetTabID(LONG* out) override { return Put(tab, out); }
  HRESULT GetImageList(LONG* out) override { return Put(image_list, out); }
  HRESULT GetImageIndex(LONG* out) override { return Put(image, out); }
  HRESULT GetName(BSTR* name) override {
    id_seen_when_named = id;
    *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
    return S_OK;
  }
  HRESULT GetParentNodeID(LONG* out) override { return Put(parent, out); }
  HRESULT GetNodeID(LONG* out) override { return Put(id, out); }
  HRESULT SetNodeID(LONG node_id) override {
    id = node_id;
    return S_OK;
  }
  HRESULT HasChildren(LONG* out) override { return Put(children.empty() ? 0 : 1, out); }

  HRESULT OnExpand(LONG node_id, LONG expanding) override {
    expansions.push_back(expanding);
    if ((expanding & 0xFFFF) == 0 || children_added || !navigator) return S_OK;
    children_added = true;
    for (auto& child : children) {
      child->tab = tab;
      child->parent = node_id;
      navigator->AddNode(static_cast<IZARNavigatorNode*>(child.Get()), kNavigatorInsertSorted);
    }
    return S_OK;
  }
  HRESULT OnExpanded(LONG, LONG) override { return S_OK; }
  HRESULT OnSelect(LONG node_id) override {
    selections.push_back(node_id);
    if (on_select) on_select();
    return S_OK;
  }
  HRESULT OnSelChanging(LONG, LONG) override { return S_OK; }
  HRESULT OnContextMenu(LONG, LONG x, LONG y) override {
    ComPtr<IZARNavigatorMenu> menu;
    if (HRESULT hr = ComQuery(navigator.Get(), &menu); FAILED(hr)) return hr;
    popup_x = x;
    // Any non-null handle: the test's menu chooser only passes it along.
    return menu->TrackPopupMenu(static_cast<IZARNavigatorNode*>(this),
                                reinterpret_cast<HMENU>(this), x, y);
  }
  HRESULT OnDrop(LONG, IUnknown*, LONG, LONG) override { return S_OK; }

  HRESULT CanEditLabel(LONG, LONG* allow) override {
    *allow = allow_rename ? 1 : 0;
    return allow_rename ? S_OK : E_FAIL;
  }
  HRESULT OnLabelEdited(LONG, BSTR text, LONG* accepted) override {
    *accepted = SysStringLen(text) > 0 ? 1 : 0;
    if (*accepted) label.assign(text, SysStringLen(text));
    return S_OK;
  }

  HRESULT OnCommand(LONG command) override {
    commands.push_back(command);
    return S_OK;
  }
  HRESULT OnUpdateCommandUI(LONG, IUnknown** state) override {
    ++own_state_requests;
    *state = nullptr;
    if (command_answer != S_OK) return command_answer;
    ComPtr<IZARCommandUI> ui;
    if (FAILED(CoCreateInstance(CLSID_ZARCommandUI, nullptr, CLSCTX_INPROC_SERVER,
                                IidOf<IZARCommandUI>(), ui.ReleaseAndGetVoidAddress()))) {
      return S_OK;  // no state object: the host decides
    }
    ui->SetEnabled(command_enabled ? 1 : 0);
    ui->SetChecked(0);
    return ui->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(state));
  }
  HRESULT OnGetCommandText(LONG, BSTR*) override { return S_FALSE; }
  HRESULT OnUpdateCommandUI2(LONG, IZARCommandUI* state) override {
    if (command2_answer != S_OK) return command2_answer;
    state->SetEnabled(command_enabled ? 1 : 0);
    state->SetChecked(1);
    return S_OK;
  }
  HRESULT OnGetMenuText(LONG, BSTR*) override { return E_NOTIMPL; }

  HRESULT PropChanged(const GUID*, LONG) override {
    ++prop_notifications;
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    ++prop_notifications;
    return S_OK;
  }

 private:
  static HRESULT Put(LONG value, LONG* out) {
    *out = value;
    return S_OK;
  }
};

inline ComPtr<TestNode> MakeNode(std::u16string label) {
  ComPtr<TestNode> node;
  TestNode::CreateObject(&node);
  node->label = std::move(label);
  return node;
}

inline IUnknown* Unk(const ComPtr<TestNode>& node) {
  return static_cast<IZARNavigatorNode*>(node.Get());
}
