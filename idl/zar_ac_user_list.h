// IZARACUserList_Priv and IZARACUserList_Priv2: how the manager drives the user list it owns
// (start-up, navigator, the "Users" stream, internal adds). One implementation in ZARACUserList
// answers both; the manager asks for the second in framework mode only.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/storage/stream.h"

struct IZARACUser_Priv;
struct IZARACUserObj;

struct IZARACUserList_Priv : IUnknown {
  GATRIX_IID(0xD3C70628, 0xC2BD, 0x4F5D, 0xBF, 0x65, 0x17, 0x13, 0x26, 0x97, 0xDE, 0x07);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT AddUser(IZARACUser_Priv* user) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT LoadUsers(IStream* stream) = 0;
  virtual HRESULT SaveUsers(IStream* stream) = 0;
  virtual HRESULT CreateDefaultUsers() = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
};

struct IZARACUserList_Priv2 : IZARACUserList_Priv {
  GATRIX_IID(0xF172F354, 0x01D0, 0x49DA, 0x81, 0xC6, 0x3D, 0x84, 0xEA, 0x12, 0x3C, 0x69);
  virtual HRESULT CanUseName(BSTR name) = 0;
  virtual HRESULT AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                                  IUnknown** created) = 0;
};
