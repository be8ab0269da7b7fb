// IZARACUserListShadow and IZARACUserListShadow_Priv: the Users node below a group, which holds
// the group's members, as its group node drives it; IZARACUserListShadowSink and
// IZARACUserShadow(_Priv): one member below it, as that node drives it and asks it back.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"

struct IZARACGroupObj;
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

struct IZARACUserListShadowSink : IUnknown {
  GATRIX_IID(0x9101A40D, 0x3804, 0x485F, 0xAD, 0x3B, 0x54, 0xCE, 0xDA, 0x21, 0xB7, 0x3E);
  // Drops the first member of that user name (exact); E_FAIL when there is none.
  virtual HRESULT Delete(BSTR user) = 0;
  // The parent group's record with a new reference.
  virtual HRESULT GetParentGroupObj(IZARACGroupObj** group) = 0;
};

// The member node's own dispatch interface: nothing beyond IDispatch.
struct IZARACUserShadow : IDispatch {
  GATRIX_IID(0xF0A8F5DE, 0x8062, 0x4D4C, 0x9E, 0x3D, 0xD8, 0x18, 0xAF, 0x38, 0x0B, 0xCF);
};

struct IZARACUserShadow_Priv : IUnknown {
  GATRIX_IID(0xC1C73A1B, 0x5BC9, 0x409D, 0xB9, 0x94, 0x23, 0x28, 0xAE, 0xEE, 0x59, 0x90);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent, IZARACUserObj* user) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  // A new BSTR the caller frees (null for no name).
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  // The user's record with a new reference.
  virtual HRESULT GetUserObject(IZARACUserObj** user) = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
};
