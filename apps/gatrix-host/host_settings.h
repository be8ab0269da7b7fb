// The host's own settings: REG_DWORD values of one key in the home's registry. Only the home's
// owner changes them, by editing the registry file; no option of a command line does, so the
// person whose work they govern cannot turn them off. Read after the home's registry is loaded.
#pragma once

#include "platform/com/types.h"

inline constexpr char kHostSettingsKey[] = "SOFTWARE\\Corvel\\Tessary\\Host";

// Whether the host audits: "Audit" 0 is off; missing, of another type or any other number, on.
inline constexpr char kAuditSetting[] = "Audit";

// The REG_DWORD `name` of the host's key under HKEY_LOCAL_MACHINE; `fallback` when the key or
// the value is missing or the value is not a REG_DWORD.
DWORD ReadHostDword(const char* name, DWORD fallback);

// Whether the host reports auditing as on to the extension.
bool HostAuditEnabled();

// How many minutes a user name stays locked once its logins failed too often: REG_DWORD
// LoginLockOutMinutes, 15 by default; 0 switches the lock off.
DWORD LoginLockOutMinutes();
