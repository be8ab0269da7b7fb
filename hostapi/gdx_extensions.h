// The host's list of extensions: finding one by its class, and the change notifications that
// the host hands on to every extension. Answered by GdxLocal.
#pragma once

#include "platform/com/unknown.h"

struct IGdxExtensions : IUnknown {
  GATRIX_IID(0x605AF851, 0x7D80, 0x4FF4, 0xA7, 0xCC, 0x61, 0x25, 0x72, 0xC0, 0xAB, 0x3B);
  // S_OK with a counted reference, or E_FAIL (extension null) when no extension has the class.
  virtual HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) = 0;
};

// Implemented by the extensions and by the host's extension list, which passes each call on to
// every extension that answers it.
struct IGdxExtPropNotify : IUnknown {
  GATRIX_IID(0xCCE530C1, 0x7748, 0x4098, 0x96, 0xE1, 0xFF, 0x4D, 0x3E, 0x00, 0x4E, 0xEE);
  virtual HRESULT PropChanged(const GUID* object, LONG property_id) = 0;
  virtual HRESULT ObjectDeleted(const GUID* object) = 0;
};
