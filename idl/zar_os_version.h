// IZAROsVersion: the operating-system test that the user list, the user record, the settings
// object and the account dialogs ask before they offer the Windows account service.
#pragma once

#include "platform/com/unknown.h"

struct IZAROsVersion : IUnknown {
  GATRIX_IID(0x15CC8DAC, 0xCEDA, 0x486E, 0xA8, 0xEC, 0x4B, 0xDF, 0xA3, 0x65, 0x8B, 0x97);
  // S_OK with 1 on a platform of the NT family (one that offers the account service), else 0;
  // S_FALSE, output untouched, when the version cannot be read.
  virtual HRESULT IsWinNT(LONG* is_win_nt) = 0;
};
