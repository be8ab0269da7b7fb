// Stand-in for the Users node below a group until users are stored: a group has no members,
// so every call is answered as by a Users node without any (nobody is in the group, no user
// list, nothing shown and nothing to tell).
#pragma once

#include "hostapi/gdx_extensions.h"
#include "idl/zar_ac_user_list_shadow.h"
#include "platform/com/com_object.h"

class UserListShadowStandIn final
    : public ComObject<UserListShadowStandIn, IZARACUserListShadow_Priv, IGdxExtPropNotify> {
 public:
  static constexpr bool kAggregatable = false;

  // IZARACUserListShadow_Priv
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT AddUserShadow(IZARACUserShadow_Priv* member) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) override;
  HRESULT RemoveFromNavigator() override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT IsUserInList(BSTR user) override;
  HRESULT RefreshNodes(LONG check_out_state) override;
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) override;

  // IGdxExtPropNotify
  HRESULT PropChanged(const GUID* object, LONG property_id) override;
  HRESULT ObjectDeleted(const GUID* object) override;
};
