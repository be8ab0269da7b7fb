// IZARACWorkstnGroup: a workstation group as its list and the manager drive it (start-up,
// navigator, name, members, restrictions). Dual; implemented by ZARACWorkstnGroup.
#pragma once

#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"

struct IZARACWorkstnGroup : IDispatch {
  GATRIX_IID(0xF18F9753, 0x8DDD, 0x49BB, 0x9D, 0x7A, 0x91, 0x06, 0x1D, 0x32, 0xC8, 0xA6);
  // Null when the group has no name (or description).
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT Initialize(HWND window, IGdxExtensions* extensions, IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  // S_OK when a workstation of the group has `workstation` as its name, case ignored.
  virtual HRESULT IsWkstnInWkstnGroup(BSTR workstation) = 0;
  // The restrictions object with a new reference.
  virtual HRESULT GetWkstnGroupRestrictions(IUnknown** restrictions) = 0;
};
