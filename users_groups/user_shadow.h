// ZARACUserShadow: one member of a group, shown below the group's Users node. It shows the very
// record the user's own node owns (so a rename or an edit in the inspector here edits the user)
// and never shuts it down; its remove command takes the user out of the group, and a deleted
// user takes it out too.
#pragma once

#include "idl/zar_ac_user_list_shadow.h"
#include "idl/zar_ac_user_obj.h"
#include "users_groups/navigator_node.h"

class ZARACUserShadow final
    : public RenamableNavigatorNode<ZARACUserShadow, IZARACUserShadow, IZARACUserShadow_Priv> {
 public:
  static constexpr bool kAggregatable = false;

  // IZARACUserShadow_Priv. GetName (the label), AddToNavigator, RemoveFromNavigator and
  // RefreshNodes are the node's own.
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent, IZARACUserObj* user) override;
  HRESULT Shutdown() override;
  HRESULT Select() override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetUserObject(IZARACUserObj** user) override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;

  // The built-in "_Administrator" is a member like any other but is never shown.
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override;
  // A member that is not shown has nothing to take out or redraw.
  HRESULT RemoveFromNavigator() override;
  HRESULT RefreshNodes(LONG check_out_state) override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 4; }
  bool AddsSorted() const override { return true; }
  int ContextSubMenu() const override { return 4; }

  // Help follows the user's name first, then the group's.
  LONG CompanionTopic() override;
  LONG CommandHelpTopic() override;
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
  HRESULT PutName(BSTR name) override;
  // The reserved user keeps its name too, though its rename command is offered.
  bool KeepsLabel() const override;

 private:
  Bstr UserName() const;
  // The owning group's name, through the Users node; null without one.
  Bstr GroupName() const;

  ComPtr<IZARACUserObj> user_;
  ComPtr<IZARACUserListShadowSink> parent_;
};
