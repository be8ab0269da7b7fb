// ZAROsVersion: the stateless operating-system test that the user list, the user record, the
// settings object and the account dialogs create in process before they offer Windows accounts.
#pragma once

#include "idl/zar_os_version.h"
#include "platform/com/com_object.h"

class ZAROsVersion final : public ComObject<ZAROsVersion, IZAROsVersion> {
 public:
  HRESULT IsWinNT(LONG* is_win_nt) override;
};
