// IZARACWorkstationList: how the manager drives the workstation list it owns (start-up,
// navigator, the "Workstations" stream, workstation-group queries). Dual; implemented by
// ZARACWorkstationList.
#pragma once

#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"
#include "platform/storage/stream.h"

struct IZARACWorkstnGroup;

struct IZARACWorkstationList : IDispatch {
  GATRIX_IID(0xE9898BAE, 0x32D7, 0x41D0, 0xA1, 0x08, 0xDA, 0xA3, 0x91, 0x58, 0xEA, 0xB6);
  virtual HRESULT Initialize(HWND window, IGdxExtensions* extensions) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  virtual HRESULT LoadWorkstations(IStream* stream) = 0;
  virtual HRESULT SaveWorkstations(IStream* stream) = 0;
  virtual HRESULT GetWorkstnGroupCount(LONG* count) = 0;
  virtual HRESULT GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                                      IZARACWorkstnGroup** groups) = 0;
  // `perms` holds the restrictions object to fill: it is read, never replaced.
  virtual HRESULT GetPermsFromWkstnGroups(BSTR workstation, LONG size, IZARACWorkstnGroup** groups,
                                          GUID* perm_type, IUnknown** perms) = 0;
};
