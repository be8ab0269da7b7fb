// IZARACPermsList and IZARACPermsList_Priv: the Permissions node below a group, holding one
// permission set per product area, as its group node drives it. Implemented by ZARACPermsList.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_list_results.h"
#include "platform/automation/idispatch.h"

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACPermsList : IDispatch {
  GATRIX_IID(0xF01E6D06, 0x1431, 0x4E5B, 0xA3, 0xF8, 0x9B, 0x16, 0x1D, 0xD6, 0x64, 0x81);
};

struct IZARACPermsList_Priv : IUnknown {
  GATRIX_IID(0x3E5B998E, 0x40B2, 0x44E2, 0x92, 0x94, 0x7A, 0x62, 0xD0, 0x36, 0x72, 0x5C);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  // The sets that answer `perm_type`, each counted; 0x800A03E8 once `max_size` were handed out.
  virtual HRESULT GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                               IUnknown** perms) = 0;
  virtual HRESULT Reset(eResetType type) = 0;
  // The owning group's name: a new BSTR the caller frees.
  virtual HRESULT GetGroupName(BSTR* name) = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
};
