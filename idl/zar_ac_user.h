// IZARACUser, IZARACUser_Priv and IZARACUserSink: a user node as the user list drives it
// (start-up, navigator, name, record, memberships, presets), the dispatch interface the node
// shows to the host, and how the user's record asks its node about a rename. Implemented by
// ZARACUser.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/idispatch.h"

struct IZARACUserObj;

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACUser : IDispatch {
  GATRIX_IID(0x1F271DDE, 0x8C55, 0x4080, 0xBC, 0x2C, 0xCA, 0x1E, 0xA0, 0x5E, 0x4E, 0xD8);
};

struct IZARACUser_Priv : IUnknown {
  GATRIX_IID(0xB4AFE099, 0x2E42, 0x4C77, 0x80, 0x9C, 0xAB, 0xF2, 0x90, 0x1F, 0xF7, 0xF8);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT Select() = 0;
  // S_OK whatever the record answered.
  virtual HRESULT SetName(BSTR name) = 0;
  // A new BSTR the caller frees (null for no name).
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  // The user's record with a new reference.
  virtual HRESULT GetUserObject(IZARACUserObj** record) = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT Reset(eResetType type) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  virtual HRESULT PutSecureLoginName(BSTR name) = 0;
  virtual HRESULT PutSecureAuthority(BSTR authority) = 0;
  virtual HRESULT GetSecureAuthority(BSTR* authority) = 0;
  virtual HRESULT GetSecureLoginName(BSTR* name) = 0;
  // The record's answer to the new password.
  virtual HRESULT SetPassword(BSTR password) = 0;
};

struct IZARACUserSink : IUnknown {
  GATRIX_IID(0x7245EF47, 0x2EC7, 0x4978, 0x91, 0xC3, 0xB1, 0x96, 0x99, 0xB1, 0xAF, 0x6F);
  // S_OK when the user `user` may be named `name`; the list shows its own warning otherwise.
  virtual HRESULT CanChangeName(GUID* user, BSTR name) = 0;
  virtual HRESULT NameChanged(GUID* user) = 0;
};
