#include "apps/gatrix-host/host_settings.h"

#include "util/machine_registry_text.h"

DWORD ReadHostDword(const char* name, DWORD fallback) {
  return ReadMachineDword(kHostSettingsKey, name).value_or(fallback);
}

// Anything but an explicit 0 keeps auditing on: a damaged or mistyped value must not silence it.
bool HostAuditEnabled() { return ReadHostDword(kAuditSetting, 1) != 0; }

DWORD LoginLockOutMinutes() {
  constexpr DWORD kDefaultMinutes = 15;
  return ReadHostDword("LoginLockOutMinutes", kDefaultMinutes);
}
