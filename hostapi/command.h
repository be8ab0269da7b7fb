// Commands of menus: the target that runs, enables and names a command, and the host's
// command-state object that the target fills. The host calls the target; the target creates
// ZARCommandUI in process.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARCommandUI : IUnknown {
  GATRIX_IID(0x515E2A61, 0xD717, 0x48E3, 0xB1, 0x7A, 0x79, 0x53, 0x71, 0x8E, 0xD4, 0x56);
  virtual HRESULT SetEnabled(LONG enabled) = 0;
  virtual HRESULT SetChecked(LONG checked) = 0;
};

inline constexpr CLSID CLSID_ZARCommandUI = {
    0x75A010B5, 0x05DA, 0x11D1, {0x87, 0xA6, 0x00, 0xC0, 0xF0, 0x14, 0x9A, 0xC8}};

struct IZARCommand : IUnknown {
  GATRIX_IID(0xE3AECAAF, 0x2831, 0x4B94, 0xA6, 0x0A, 0x96, 0x6A, 0x3A, 0xB8, 0xB8, 0xF0);
  // S_FALSE: the target does not handle the command.
  virtual HRESULT OnCommand(LONG command) = 0;
  // Gives a new command-state object (as IUnknown) filled for the command, or null.
  virtual HRESULT OnUpdateCommandUI(LONG command, IUnknown** state) = 0;
  virtual HRESULT OnGetCommandText(LONG command, BSTR* text) = 0;
};

struct IZARCommand2 : IZARCommand {
  GATRIX_IID(0xDC9C07D6, 0x0328, 0x4A60, 0xA7, 0x78, 0x6C, 0xC7, 0x73, 0xD1, 0x41, 0xA8);
  // Fills the host's command-state object instead of creating one.
  virtual HRESULT OnUpdateCommandUI2(LONG command, IZARCommandUI* state) = 0;
  virtual HRESULT OnGetMenuText(LONG command, BSTR* text) = 0;
};
