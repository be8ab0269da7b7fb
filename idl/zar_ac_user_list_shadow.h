// IZARACUserListShadow and IZARACUserListShadow_Priv: the Users node below a group, which holds
// the group's members, as its group node drives it.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"

struct IZARACUserObj;
struct IZARACUserShadow_Priv;

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACUserListShadow : IDispatch {
  GATRIX_IID(0x9D25350B, 0xEBB2, 0x49D9, 0xB9, 0x93, 0xF6, 0x68, 0x9C, 0xAD, 0xD6, 0xF8);
};

struct IZARACUserListShadow_Priv : IUnknown {
  GATRIX_IID(0x6BC35B36, 0x0202, 0x494F, 0xBC, 0xED, 0x5C, 0x56, 0x2D, 0x08, 0x77, 0x97);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT AddUserShadow(IZARACUserShadow_Priv* member) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  // S_OK when a member has the name (letter case aside), S_FALSE otherwise.
  virtual HRESULT IsUserInList(BSTR user) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  // The members' records, each counted; 0x800A03E8 and nothing written when `max_size` is short.
  virtual HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) = 0;
};
