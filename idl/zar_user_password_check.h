// IZARUserPasswordCheck: the checks a user's record makes before it stores a new password, for
// callers that must know the answer before anything is stored (a new user is made whole or not
// at all), and the change itself for callers that choose whether its refusals are shown.
// Implemented by ZARACUserObj; not in the type library.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARUserPasswordCheck : IUnknown {
  GATRIX_IID(0x5E0A1C3D, 0x6B2F, 0x4E8A, 0x9C, 0x41, 0x27, 0xD3, 0x86, 0x1B, 0xA4, 0x5F);
  // put_Password's checks without storing: the current user's right to change this user's
  // password, the password policy, and that the stored form reads back as the same password.
  // With `show` false no message is shown. S_OK or E_FAIL.
  virtual HRESULT CheckNewPassword(BSTR password, VARIANT_BOOL show) = 0;
  // put_Password with the caller's choice of messages: the same checks, then the change.
  virtual HRESULT SetNewPassword(BSTR password, VARIANT_BOOL show) = 0;
};
