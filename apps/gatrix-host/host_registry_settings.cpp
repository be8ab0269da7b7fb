/*
 * Reads DWORD settings from the host's settings key, with a fallback for anything missing or
 * malformed.
 */
#include "apps/gatrix-host/host_registry_settings.h"

#include "platform/registry/registry.h"

namespace {

DWORD HostDword(const char* name, DWORD fallback) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kHostSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return fallback;
  }
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG read =
      RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A missing key or value, a type other than REG_DWORD, or a size other than four bytes gives the
  // fallback. For example, a string value makes LoginLockOutMinutes answer 15.
  return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : fallback;
}

}  // namespace

DWORD LoginLockOutMinutes() {
  constexpr DWORD kDefaultMinutes = 15;
  return HostDword("LoginLockOutMinutes", kDefaultMinutes);
}
