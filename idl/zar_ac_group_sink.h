// IZARACGroupSink: how a group's record asks its group node whether a new name may be taken,
// and tells it that the name changed. Implemented by ZARACGroup.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARACGroupSink : IUnknown {
  GATRIX_IID(0x4863D6B8, 0x798D, 0x42FC, 0xAE, 0x82, 0x02, 0xD9, 0xE4, 0xE4, 0xFB, 0x0E);
  // S_OK when the group `group` may be named `name`; the list shows its own warning otherwise.
  virtual HRESULT CanChangeName(GUID* group, BSTR name) = 0;
  virtual HRESULT NameChanged(GUID* group) = 0;
};
