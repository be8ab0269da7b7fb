// Readers and writers of the product family's machine-wide configuration (HKEY_LOCAL_MACHINE).
// Readers give empty text unless the value is REG_SZ or REG_EXPAND_SZ and fits their buffer;
// writers only write into keys that exist.
#pragma once

#include <string>

#include "platform/com/types.h"

inline constexpr char kProductKey[] = "SOFTWARE\\Corvel\\Tessary";
inline constexpr char kConfigurationKey[] = "SOFTWARE\\Corvel\\Tessary\\Configuration";

// A value of the Configuration key (up to 500 bytes).
void ReadConfigurationValue(const char* value_name, std::string* text);
// A value of the product key's `subkey` (up to 500 bytes).
void ReadProductValue(const char* subkey, const char* value_name, std::string* text);

// TRUE when "Server" is a 4-byte REG_DWORD holding 2.
BOOL IsServerConfiguration();

// "Backup" and "Last Backup Dir" (up to 260 bytes each).
std::string GetBackupFolder();
std::string GetLastBackupFolder();
BOOL SetBackupFolder(const char* folder);
BOOL SetLastBackupFolder(const char* folder);
