#include "manager/security_update_warning.h"

#include "platform/registry/registry.h"

bool ReadSuppressSecurityUpdateWarning(bool* use_account) {
  *use_account = false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSecurityUpdateWarningKey, 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  const LONG error = RegQueryValueEx(key, kSecurityUpdateWarningValue, nullptr, &type,
                                     reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  if (error != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data ||
      data == kSecurityUpdateWarningAsk) {
    return false;
  }
  *use_account = data == 1;
  return true;
}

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
