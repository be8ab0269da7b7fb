// The host's security settings (ZARSecuritySettings): which authentication the host uses for
// its own logins. The extension sets it when its security provider changes.
#pragma once

#include "platform/com/unknown.h"

inline constexpr CLSID CLSID_ZARSecuritySettings = {
    0x88DBC319, 0xE2BD, 0x41B6, {0x88, 0x9C, 0x09, 0x03, 0x9F, 0x6B, 0xF3, 0xD9}};

// Authentication modes: 0 none chosen, 1 the extension's own user list, 2 Windows accounts.
struct IZARSecuritySettings : IUnknown {
  GATRIX_IID(0xCC7D5E1B, 0x6A21, 0x4519, 0xB2, 0xAB, 0xA3, 0xA1, 0xDB, 0xD2, 0x50, 0xF0);
  virtual HRESULT GetAuthenticationMode(LONG* mode) = 0;
};

struct IZARSecuritySettings2 : IZARSecuritySettings {
  GATRIX_IID(0xE1A98B2B, 0xBA0B, 0x472F, 0x91, 0x03, 0x34, 0x1E, 0x9F, 0xC1, 0x00, 0x69);
  virtual HRESULT SetAuthenticationMode(LONG mode) = 0;
};
