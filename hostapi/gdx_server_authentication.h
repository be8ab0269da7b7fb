// The password check of a host whose login server knows the users itself: asked of the host's
// login object on systems without the Windows account service. A host that has no such server
// does not answer it.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IGdxServerAuthentication : IUnknown {
  GATRIX_IID(0xA2F65FEC, 0x945F, 0x4B97, 0x9F, 0x12, 0xA1, 0x28, 0x3B, 0xD9, 0x19, 0x6F);
  // `valid` non-zero when the server accepts the password; `error` (may be null) says why not.
  virtual HRESULT ValidateUser(BSTR user, BSTR password, BSTR* error, LONG* valid) = 0;
};
