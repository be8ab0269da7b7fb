// IZARACWorkstation: one workstation of a workstation group as its group drives it (start-up,
// navigator, name and description). Dual; implemented by ZARACWorkstation.
#pragma once

#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"

struct IZARACWorkstation : IDispatch {
  GATRIX_IID(0xB7008677, 0x483F, 0x44A6, 0xA0, 0xD7, 0x54, 0x25, 0xE8, 0x72, 0x47, 0x9F);
  // An empty string (never null) when the workstation has no name (or description).
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT Initialize(HWND window, IGdxExtensions* extensions, IUnknown* parent) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT RefreshNode(LONG check_out_state) = 0;
};
