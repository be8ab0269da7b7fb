// How the user list takes out a user that a freshly read stream no longer holds. Internal to the
// extension; never in the type library.
#pragma once

#include "platform/com/unknown.h"

// On a user node.
struct IZARACUserRemoval : IUnknown {
  GATRIX_IID(0x6B1F0C52, 0x3E7A, 0x4D2B, 0x9A, 0x61, 0x0C, 0x84, 0x5D, 0x2F, 0x71, 0xE3);
  // The delete command without its enabling test (a reload runs it while the data set need not
  // be checked out here): the logged-in and reserved users are still refused, the confirmation
  // rule still holds, then the list's Delete and ObjectDeleted to the other extensions.
  virtual HRESULT DeleteStale() = 0;
};
