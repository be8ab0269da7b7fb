// IZARGatrixHostStatus: what the host asks the manager once a session ends, after Shutdown as
// well: whether its last save reached the store and whether it met damaged data, so that a
// lost change or an incomplete answer is not reported as done. Internal between the extension
// and its host; never in the type library.
#pragma once

#include "platform/com/unknown.h"

struct IZARGatrixHostStatus : IUnknown {
  GATRIX_IID(0x99B2D970, 0x4054, 0x4242, 0x8A, 0x48, 0x3D, 0xC5, 0xA4, 0x8A, 0xC9, 0xB0);
  // The result of the manager's last save of the data set, the shut-down's included. A save
  // that had nothing to write (nothing read yet, the data set not held here, or damaged data
  // not to be written back) is S_OK; so is the answer before any save.
  virtual HRESULT GetLastSaveResult(HRESULT* result) = 0;
  // 1 when the data set was marked bad at any time since the manager started, even if a
  // reload read it whole again afterwards; else 0.
  virtual HRESULT GetDamageFound(LONG* found) = 0;
};
