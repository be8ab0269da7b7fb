/*
 * Stores the remembered answer to the security-update warning as one DWORD under a fixed
 * HKEY_LOCAL_MACHINE key: the reader accepts only a 4-byte REG_DWORD, and the writer creates the
 * key when missing and ignores failures.
 */
#include "manager/security_update_warning.h"

#include "platform/registry/registry.h"

std::optional<uint32_t> ReadSecurityUpdateWarningValue() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSecurityUpdateWarningKey, 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  const LONG error = RegQueryValueEx(key, kSecurityUpdateWarningValue, nullptr, &type,
                                     reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  // The key is already closed here, so rejecting a wrong type or size leaks nothing.
  if (error != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) return std::nullopt;
  return data;
}

bool ReadSuppressSecurityUpdateWarning(bool* use_account) {
  const std::optional<uint32_t> value = ReadSecurityUpdateWarningValue();
  *use_account = value == 1u;
  // *use_account is written on every path, and is false when no answer is remembered.
  return value.has_value() && *value != kSecurityUpdateWarningAsk;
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
