// ZARACPerms: the navigator node of one permission set of a group, below the group's
// Permissions node. It shows the set in the tree and the inspector, tells the set its group's
// name, and wraps the set's stream in a record that names the set's class and the record's
// length.
#pragma once

#include "idl/zar_ac_perms_list.h"
#include "idl/zar_ac_perms_node.h"
#include "idl/zar_ac_perms_sink.h"
#include "platform/storage/stream.h"
#include "users_groups/navigator_node.h"

class ZARACPerms final
    : public RecordNavigatorNode<ZARACPerms, IZARACPerms, IZARACPerms_Priv, IZARACPermsSink,
                                 IPersistStream, Also<IPersistStream, IPersist>> {
 public:
  static constexpr bool kAggregatable = false;
  static constexpr int kContextSubMenu = 6;

  // IZARACPerms_Priv (AddToNavigator, RemoveFromNavigator, RefreshNodes and GetName are the
  // node base's)
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent, IZARACPermsObj* set) override;
  HRESULT Shutdown() override;
  HRESULT Select() override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetPermsObject(IZARACPermsObj** set) override;
  HRESULT GetVisible(LONG* visible) override;
  HRESULT PutVisible(LONG visible) override;

  // IZARACPermsSink
  HRESULT GetGroupName(BSTR* name) override;

  // IPersistStream. The node's own class; its record carries the set's.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  // Reads the payload: the list has read the record's class id and size.
  HRESULT Load(IStream* stream) override;
  // Writes the whole record: the set's class id, 16 + the payload's length, the payload.
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 6; }
  bool AddsSorted() const override { return true; }
  // The menu shows with the state the node holds.
  bool ContextMenuReadsState() const override { return false; }
  int ContextSubMenu() const override { return kContextSubMenu; }
  bool HandlesCommand(LONG command) const override {
    return command == kCommandProperties || command == kCommandHelp;
  }
  HRESULT RunCommand(LONG command) override;
  HRESULT InspectedRecord(ComPtr<IDispatch>* record) override;
  // The set knows its own help topics.
  void ShowSelectionHelp() override;
  void ShowPropertyHelp(IDispatch* object, DISPID id) override;
  void ShutdownParts() override;

 private:
  ComPtr<IZARACPermsObj> set_;
  ComPtr<IZARACPermsList_Priv> parent_;
  LONG visible_ = 0;
  bool dirty_ = true;
};
