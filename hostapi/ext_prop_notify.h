// Change notifications between extensions: a property of an object changed, or the object was
// deleted. Extensions implement it; the host's extension list and notifier pass calls on.
#pragma once

#include "platform/com/unknown.h"

struct IGdxExtPropNotify : IUnknown {
  GATRIX_IID(0x26025B81, 0x228A, 0x487E, 0xA9, 0x39, 0x69, 0xA3, 0xF0, 0x7D, 0xAC, 0x9C);
  virtual HRESULT PropChanged(GUID* object, LONG property) = 0;
  virtual HRESULT ObjectDeleted(GUID* object) = 0;
};
