// IZARACGroup and IZARACGroup_Priv: a group node as the group list drives it (start-up, navigator,
// name, record, members and permission sets), and the dispatch interface the node shows to the
// host. Implemented by ZARACGroup.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/idispatch.h"

struct IZARACGroupObj;
struct IZARACUserObj;

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACGroup : IDispatch {
  GATRIX_IID(0x2DCC3308, 0xD1F3, 0x46BF, 0xBA, 0x27, 0x67, 0x6B, 0x4F, 0xBA, 0xD5, 0xA0);
};

struct IZARACGroup_Priv : IUnknown {
  GATRIX_IID(0xBCDB681B, 0x6685, 0x45DC, 0xB7, 0x18, 0xF3, 0x5A, 0x1A, 0xBE, 0x1E, 0x53);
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
  // The group's record with a new reference.
  virtual HRESULT GetGroupObject(IZARACGroupObj** record) = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  // The group's sets that answer `perm_type`; 0x800A03E8 once `max_size` were handed out.
  virtual HRESULT GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                               IUnknown** perms) = 0;
  // S_OK for a member, S_FALSE otherwise.
  virtual HRESULT IsUserInGroup(BSTR user) = 0;
  virtual HRESULT Reset(eResetType type) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  virtual HRESULT GetUsersInGroup(LONG max_size, LONG* actual_size, IZARACUserObj** users) = 0;
};
