// IZARGroupLookup: how the extension's own objects find a group by its GUID without a capped
// copy of the whole list. The group list answers it from its index; the manager answers it by
// asking its group list (an inactive manager finds none). Not in the type library: outside
// callers keep IZARGatrix::GetGroupList.
#pragma once

#include "platform/com/unknown.h"

struct IZARACGroupObj;

struct IZARGroupLookup : IUnknown {
  GATRIX_IID(0x3F6A2C1E, 0x8D47, 0x4B90, 0x9E, 0x15, 0x62, 0xC4, 0x0B, 0x7D, 0xA3, 0x58);
  // The record of the group with this GUID: S_OK and a counted record, or S_FALSE and null.
  virtual HRESULT FindGroupByGuid(const GUID* guid, IZARACGroupObj** group) = 0;
};
