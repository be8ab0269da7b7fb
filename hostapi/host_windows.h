// The host's window services: the tool manager that brings tools up, the output window with its
// tabs, the main window, and the busy indicator. Implemented by the host.
#pragma once

#include "hostapi/handles.h"
#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARToolManager : IUnknown {
  GATRIX_IID(0xB479D500, 0x3DA0, 0x11D1, 0x8C, 0x24, 0x08, 0x34, 0x07, 0xC1, 0x00, 0x00);
  // Brings up the tool (an id of framework_sink.h) when `show` is non-zero.
  virtual HRESULT ShowTool(REFGUID tool, LONG show) = 0;
  // A node was selected: the host may update its tool windows.
  virtual HRESULT SelectionChanged() = 0;
};

struct IZAROutputWindow : IUnknown {
  GATRIX_IID(0x56C21F04, 0xB9BA, 0x4DD0, 0xB3, 0xC0, 0x47, 0x63, 0x3E, 0xC1, 0xDF, 0x56);
  // The tab of that name, created when missing; tab numbers are never 0.
  virtual HRESULT FindTab(BSTR name, LONG* tab) = 0;
  virtual HRESULT WriteLine(LONG tab, BSTR text) = 0;
};

// The host string that names the output tab of the extension's messages.
inline constexpr LONG kHostStringOutputTab = 18006;

struct IZARMainWindow : IUnknown {
  GATRIX_IID(0xAADD695B, 0x3703, 0x47EE, 0xAB, 0x0C, 0x7D, 0xD6, 0x8C, 0x1C, 0xC3, 0x84);
  // The owner of message boxes; never null.
  virtual HRESULT GetHwnd(HWND* window) = 0;
  virtual HRESULT LoadHostString(LONG id, BSTR* text) = 0;
};

struct IZARBusyIndicator : IUnknown {
  GATRIX_IID(0x1CF9CD76, 0xC832, 0x400E, 0xA5, 0x04, 0x89, 0x16, 0x1D, 0xFF, 0x90, 0x09);
  // 1 before a slow fill, 0 after it.
  virtual HRESULT SetBusy(LONG busy) = 0;
};
