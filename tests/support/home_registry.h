// The host's own settings in a home's registry, as a test sets them for the built gatrix-host:
// written into the home's registry file through the registry's own functions, after which the
// test process's registry is emptied again.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"

// Writes the value `name` of HKLM\SOFTWARE\Corvel\Tessary\Host into `home`'s registry.
inline void SetHostSetting(const std::string& home, const char* name, DWORD type,
                           const void* data, DWORD size) {
  ASSERT_EQ(RegistryLoadFile(home + "/registry.reg"), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel\\Tessary\\Host", 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, name, 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegistrySaveFile(), ERROR_SUCCESS);
  RegistryClear();
}

inline void SetHostSetting(const std::string& home, const char* name, DWORD value) {
  SetHostSetting(home, name, REG_DWORD, &value, sizeof value);
}
