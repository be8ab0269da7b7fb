// IZARGUIDIdentification: how a user or group record tells its identity, so that lists and
// nodes match records by GUID rather than by name.
#pragma once

#include "platform/com/unknown.h"

struct IZARGUIDIdentification : IUnknown {
  GATRIX_IID(0x3D145576, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  // S_OK when `guid` is the record's, S_FALSE otherwise.
  virtual HRESULT IsEqualGUID(GUID* guid) = 0;
  virtual HRESULT GetGUID(GUID* guid) = 0;
};
