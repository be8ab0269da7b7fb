// IZQACWorkStnGroupRestrictions: what the computers of a workstation group may do in a project.
// Dual; implemented by ZQACWorkStnGroupRestrictions (also an IZARACPermsObj).
#pragma once

#include "platform/automation/idispatch.h"

struct IZQACWorkStnGroupRestrictions : IDispatch {
  GATRIX_IID(0xF2A1C5D9, 0xAC47, 0x4641, 0xA3, 0x70, 0x65, 0x30, 0x34, 0xAA, 0x8E, 0x04);
  // 0: the computers may not work on the project; any other value: they may.
  virtual HRESULT get_SR_Online(LONG* value) = 0;
  virtual HRESULT put_SR_Online(LONG value) = 0;
};
