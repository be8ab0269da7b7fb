// IZARGatrix_Priv: the manager's private interface, through which the extension's own objects
// ask the manager for its state. Only the check-out query is declared so far; the manager adds
// its other methods after it.
#pragma once

#include "platform/com/unknown.h"

// Check-out states of the data set as the manager reports them.
inline constexpr LONG kCheckOutByCurrentUser = 1;
inline constexpr LONG kCheckOutNoState = 5;

struct IZARGatrix_Priv : IUnknown {
  GATRIX_IID(0xB25F9CC6, 0xD1EF, 0x4580, 0x8E, 0xF3, 0xE0, 0x56, 0x0C, 0x68, 0x5E, 0x38);
  // Always S_OK: 1 checked out by the current user, 2 to 4 other source-control states of the
  // data set as the host reports them, 5 no state.
  virtual HRESULT IsCheckedOut(LONG* state) = 0;
};
