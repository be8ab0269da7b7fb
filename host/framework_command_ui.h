// ZARCommandUI: the state of one command (enabled, checked) that a command target fills when
// the host asks it to update a menu or toolbar item. Created in process per update; the host
// reads the state back through its own interface.
#pragma once

#include "hostapi/command.h"
#include "platform/com/com_object.h"

// Host-internal: how the host reads back a state object it handed out.
struct IHostCommandState : IUnknown {
  GATRIX_IID(0xA8BE701E, 0xEAB5, 0x4874, 0xA2, 0xCA, 0x27, 0x2E, 0x34, 0x91, 0xB3, 0xFF);
  virtual HRESULT GetState(LONG* enabled, LONG* checked) = 0;
};

class CommandUI : public ComObject<CommandUI, IZARCommandUI, IHostCommandState> {
 public:
  HRESULT SetEnabled(LONG enabled) override {
    enabled_ = enabled != 0;
    return S_OK;
  }
  HRESULT SetChecked(LONG checked) override {
    checked_ = checked != 0;
    return S_OK;
  }
  // A target that says nothing leaves the command enabled and unchecked.
  HRESULT GetState(LONG* enabled, LONG* checked) override {
    if (enabled == nullptr || checked == nullptr) return E_POINTER;
    *enabled = enabled_ ? 1 : 0;
    *checked = checked_ ? 1 : 0;
    return S_OK;
  }

 private:
  bool enabled_ = true;
  bool checked_ = false;
};

HRESULT CreateCommandUI(IUnknown* outer, REFIID riid, void** object);
