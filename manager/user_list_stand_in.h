// Stand-in for the user list until users are stored: it holds no user, answers the calls the
// manager makes at start-up and shut-down in either mode, and writes back the "Users" stream it
// loaded unchanged (the valid empty one when it loaded none).
#pragma once

#include "idl/zar_ac_user_list.h"
#include "manager/kept_stream_bytes.h"
#include "platform/com/com_object.h"

class UserListStandIn : public ComObject<UserListStandIn, IZARACUserList_Priv2,
                                         Also<IZARACUserList_Priv2, IZARACUserList_Priv>> {
 public:
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT AddUser(IZARACUser_Priv* user) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) override;
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) override;
  HRESULT RemoveFromNavigator() override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT LoadUsers(IStream* stream) override;
  HRESULT SaveUsers(IStream* stream) override;
  HRESULT CreateDefaultUsers() override;
  HRESULT RefreshNodes(LONG check_out_state) override;
  HRESULT CanUseName(BSTR name) override;
  HRESULT AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                          IUnknown** created) override;

 private:
  KeptStreamBytes kept_;
};
