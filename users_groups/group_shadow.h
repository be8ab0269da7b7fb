// ZARACGroupShadow: one membership of a user, shown below the user's node as the group it
// refers to. It holds the group's own record, so its label, inspector object and renames act on
// the group itself; its remove command takes the user out of the group. The user node creates,
// saves and drops these nodes; a node reports back through the user's
// IZARACGroupListShadowSink.
#pragma once

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_group_shadow.h"
#include "idl/zar_ac_user.h"
#include "users_groups/navigator_node.h"

class ZARACGroupShadow final
    : public RenamableNavigatorNode<ZARACGroupShadow, IZARACGroupShadow, IZARACGroupShadow_Priv> {
 public:
  static constexpr bool kAggregatable = false;

  // IZARACGroupShadow_Priv. GetName, AddToNavigator, RemoveFromNavigator and RefreshNodes are
  // the node's own.
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent, IZARACGroupObj* group) override;
  HRESULT Shutdown() override;
  HRESULT Select() override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetGroupObject(IZARACGroupObj** group) override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  // The next remove command skips its enabling rule: a reload takes the user out of a group the
  // stream no longer lists, the everyone group included, checked out or not.
  HRESULT SetDeleteCalledFromUndo() override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 2; }
  bool AddsSorted() const override { return true; }

  LONG CompanionTopic() override;
  LONG CommandHelpTopic() override;
  int ContextSubMenu() const override { return 5; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  HRESULT DeleteCommand() override;
  bool HasCommandText(LONG command) const override;
  bool HasBuiltInName() const override;
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void OwnObjectDeleted(const GUID* object) override;
  void ShutdownParts() override;

  HRESULT InspectedRecord(ComPtr<IDispatch>* record) override;
  LONG PropertyHelpTopic(DISPID id) override;
  bool FailsWithoutHelp() const override { return true; }
  HRESULT PutName(BSTR name) override;

 private:
  ComPtr<IZARACGroupObj> group_;
  ComPtr<IZARACGroupListShadowSink> parent_sink_;
  ComPtr<IZARACUser_Priv> user_;
  bool delete_from_undo_ = false;
};
