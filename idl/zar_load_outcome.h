// IZARLoadOutcome: what a part of a group's stored record tells its owner after Load beyond the
// result its stream format fixes: that it met a record of another version (and stopped reading
// after the version word), or damage it could not report to the manager itself. Internal to the
// extension; never in the type library.
#pragma once

#include "platform/com/unknown.h"

enum ZARLoadOutcome : LONG {
  kLoadOutcomeRead = 0,          // read as its own version, or not loaded yet
  kLoadOutcomeOtherVersion = 1,  // another version: nothing after the version word was read
  kLoadOutcomeDamaged = 2,       // damage found while no manager could be told
};

struct IZARLoadOutcome : IUnknown {
  GATRIX_IID(0x0E59B11C, 0x726B, 0x4342, 0xA2, 0xA5, 0xF9, 0xD3, 0x85, 0x80, 0xA2, 0x65);
  // The outcome of the last Load.
  virtual HRESULT GetLoadOutcome(LONG* outcome) = 0;
};
