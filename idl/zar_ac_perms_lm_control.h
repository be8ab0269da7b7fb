// IZARACPermsLMControl: a group's rights on the controller: three booleans (0 not granted, any
// other value granted) and the level of online changes it may make (0, 1, 2 or 99 by the
// inspector's list; any other value is kept as it is).
#pragma once

#include "platform/automation/idispatch.h"

struct IZARACPermsLMControl : IDispatch {
  GATRIX_IID(0x2C2744E2, 0x7738, 0x11D1, 0xA6, 0x90, 0x86, 0x6B, 0x8B, 0xA8, 0x2E, 0x74);
  // Properties in dispatch-id order, 1 to 4.
  virtual HRESULT get_OnlineChanges(LONG* value) = 0;
  virtual HRESULT put_OnlineChanges(LONG value) = 0;
  virtual HRESULT get_LogicChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_LogicChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ReadFromController(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ReadFromController(VARIANT_BOOL value) = 0;
  virtual HRESULT get_StartStopController(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_StartStopController(VARIANT_BOOL value) = 0;
};
