// The module-wide host framework object: one place where an extension object without a
// framework sink finds the host's services. Accessors give pointers without a counted reference
// (the object keeps them alive) and S_FALSE with null when the host has no such service.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/help.h"
#include "hostapi/host_windows.h"
#include "hostapi/inspector.h"
#include "hostapi/navigator.h"

inline constexpr CLSID CLSID_HostFramework = {
    0x5254CEC9, 0x6D11, 0x42B8, {0xA2, 0xB5, 0xA3, 0x42, 0x80, 0xF4, 0x81, 0x9F}};

struct IHostFramework : IUnknown {
  GATRIX_IID(0x5254CEC8, 0x6D11, 0x42B8, 0xA2, 0xB5, 0xA3, 0x42, 0x80, 0xF4, 0x81, 0x9F);
  virtual HRESULT GetFrameWorkSink(IZARFrameWorkSink** sink) = 0;
  virtual HRESULT GetNavigator(IZARNavigator** navigator) = 0;
  virtual HRESULT GetNavigatorMenu(IZARNavigatorMenu** menu) = 0;
  virtual HRESULT GetPropertyInspector(IZARPropertyDispatch** inspector) = 0;
  virtual HRESULT GetHelp(IZARHelp** help) = 0;
  virtual HRESULT GetToolManager(IZARToolManager** tools) = 0;
  virtual HRESULT GetOutputWindow(IZAROutputWindow** output) = 0;
  virtual HRESULT GetMainWindow(IZARMainWindow** window) = 0;
  virtual HRESULT GetBusyIndicator(IZARBusyIndicator** busy) = 0;
  // Answers IGdxExtPropNotify: changes reported here refresh the host's views.
  virtual HRESULT GetExtensionNotifier(IUnknown** notifier) = 0;
  // The login and extension-list service (the object FindService gives for kServiceGdxLocal).
  virtual HRESULT GetLoginObject(IUnknown** login) = 0;
};
