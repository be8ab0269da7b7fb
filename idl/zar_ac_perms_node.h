// IZARACPerms and IZARACPerms_Priv: the navigator node of one permission set, as the Permissions
// node drives it. Implemented by ZARACPerms.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/idispatch.h"

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACPerms : IDispatch {
  GATRIX_IID(0x90BAE4A0, 0xB682, 0x4040, 0x8D, 0x67, 0xA9, 0x8E, 0x67, 0x9A, 0x65, 0x51);
};

struct IZARACPerms_Priv : IUnknown {
  GATRIX_IID(0x7A6B4AE1, 0x4F88, 0x443C, 0x9C, 0x8E, 0xBE, 0xBD, 0xF5, 0x35, 0xB7, 0x96);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent, IZARACPermsObj* set) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  // A new BSTR the caller frees.
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  // The set with a new reference.
  virtual HRESULT GetPermsObject(IZARACPermsObj** set) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  // 1 when the product area is installed and the node is shown.
  virtual HRESULT GetVisible(LONG* visible) = 0;
  virtual HRESULT PutVisible(LONG visible) = 0;
};
