// IZARACGroupShadow, IZARACGroupShadow_Priv and IZARACGroupListShadowSink: one membership of a
// user, shown below the user's node as the group it refers to, as its user node drives it, and
// how the membership node asks its user node to drop it. Implemented by ZARACGroupShadow and
// ZARACUser.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"

struct IZARACGroupObj;

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACGroupShadow : IDispatch {
  GATRIX_IID(0xF7BD2182, 0xB35C, 0x41D3, 0xBA, 0x07, 0x57, 0xDF, 0x33, 0xCB, 0xC9, 0x41);
};

struct IZARACGroupShadow_Priv : IUnknown {
  GATRIX_IID(0x9C15E589, 0x0C93, 0x4082, 0x96, 0xC7, 0xFE, 0x54, 0xCB, 0x32, 0x65, 0x5E);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent, IZARACGroupObj* group) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT Select() = 0;
  // S_OK whatever the group's record answered.
  virtual HRESULT SetName(BSTR name) = 0;
  // A new BSTR the caller frees (null for no name).
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  // The group's record with a new reference.
  virtual HRESULT GetGroupObject(IZARACGroupObj** group) = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  virtual HRESULT SetDeleteCalledFromUndo() = 0;
};

struct IZARACGroupListShadowSink : IUnknown {
  GATRIX_IID(0xDF88232A, 0x1169, 0x4A1C, 0xB5, 0xE3, 0x50, 0xBF, 0xED, 0xFF, 0xCA, 0x28);
  // Drops the first membership node of that group name (exact); E_FAIL when there is none.
  virtual HRESULT Delete(BSTR group) = 0;
};
