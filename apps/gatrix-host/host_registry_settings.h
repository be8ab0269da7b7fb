// The host's own settings, kept as values of HKLM\SOFTWARE\Corvel\Tessary\Host in the home's
// registry (loaded before they are read). A value that is missing or not of its type reads as
// the setting's default.
#pragma once

#include "platform/com/types.h"

inline constexpr char kHostSettingsKey[] = "SOFTWARE\\Corvel\\Tessary\\Host";

// How many minutes a user name stays locked once its logins failed too often: REG_DWORD
// LoginLockOutMinutes, 15 by default; 0 switches the lock off.
DWORD LoginLockOutMinutes();
