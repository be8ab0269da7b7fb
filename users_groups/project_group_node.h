// ZARACGroupNode: one group of a project's list, shown below the project's Groups node. It
// wraps the data set's group record and leaves every change of the list to its parent.
#pragma once

#include "hostapi/gdx_extensions.h"
#include "hostapi/help.h"
#include "idl/zar_ac_group_node_mgr.h"
#include "users_groups/project_node.h"

class ZARACGroupNode final
    : public ProjectNode<ZARACGroupNode, IZARACGroupNode, IGdxExtPropNotify, IZARDispatchNotify> {
 public:
  // IZARACGroupNode
  HRESULT Initialize(IUnknown* framework, IUnknown* navigator, IZARACGroupNodeParent* parent,
                     IZARACGroupObj* group) override;
  HRESULT Shutdown() override;
  HRESULT AddToNavigator(LONG tab, LONG parent_node_id, LONG* node_id) override;
  HRESULT GetGroupObject(IZARACGroupObj** group) override;

  // IGdxExtPropNotify: a group's name may change anywhere, so every rename redraws the list.
  HRESULT PropChanged(const GUID* object, LONG property_id) override;
  HRESULT ObjectDeleted(const GUID* object) override;

  // IZARDispatchNotify
  HRESULT PropertyChanged() override { return S_OK; }
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override;

  void FinalRelease() { Shutdown(); }

 protected:
  HRESULT Label(BSTR* name) override;
  LONG ImageIndex() const override { return 2; }
  bool HasChildNodes() const override { return false; }
  HRESULT Selected() override;
  HRESULT ContextMenu(LONG x, LONG y) override;
  std::optional<bool> CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;

 private:
  HRESULT GroupGuid(GUID* guid);

  ComPtr<IZARACGroupObj> group_;
  ComPtr<IZARACGroupNodeParent> parent_;
  ComPtr<IZARHelp> help_;
  ComPtr<IZARNavigatorTree2> tree_;
};
