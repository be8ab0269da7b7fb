#include "manager/security_update_warning.h"

#include "platform/registry/registry.h"

void WriteSuppressSecurityUpdateWarning(uint32_t value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSecurityUpdateWarningKey, 0, nullptr,
                     REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                     &disposition) != ERROR_SUCCESS) {
    return;
  }
  const DWORD data = value;
  RegSetValueEx(key, kSecurityUpdateWarningValue, 0, REG_DWORD,
                reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(key);
}
