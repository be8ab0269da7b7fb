// The host's property inspector: shows the properties of a container's objects or of one
// object, reading them through IDispatch and its type information. Implemented by the host,
// called by the manager and the record nodes.
#pragma once

#include "hostapi/dispatch_container.h"

struct IZARPropertyDispatch : IUnknown {
  GATRIX_IID(0x03D36B11, 0x140B, 0x4A38, 0xAE, 0xF5, 0xED, 0x50, 0x50, 0xA0, 0x34, 0xFF);
  // Shows nothing any more and drops every reference to what was shown.
  virtual HRESULT ReleaseObject() = 0;
  // Lists the shown objects' properties and values again.
  virtual HRESULT RefreshObject() = 0;
};

struct IZARPropertyDispatch2 : IZARPropertyDispatch {
  GATRIX_IID(0xFA791484, 0xDC0D, 0x43F5, 0xA0, 0xBB, 0x85, 0xB8, 0x23, 0x3F, 0x89, 0x7D);
  // read_only non-zero: nothing can be changed, whatever the objects answer.
  virtual HRESULT SetObjectEx(IZARIDispatchContainer* container, IZARDispatchNotify* notify,
                              LONG read_only) = 0;
  virtual HRESULT RefreshValues() = 0;
  virtual HRESULT RebuildView() = 0;
};

struct IZARPropertyDispatch3 : IZARPropertyDispatch2 {
  GATRIX_IID(0xAC86D421, 0x439A, 0x11D3, 0x8C, 0x86, 0x00, 0x10, 0x4B, 0x12, 0x83, 0xA8);
  virtual HRESULT ShowObject(IDispatch* object, IZARDispatchNotify* notify, LONG read_only) = 0;
};
