// A clean registry for tests of the configuration readers and writers, with helpers that set
// and inspect values of any type under HKEY_LOCAL_MACHINE.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"

namespace machine_registry_test {

// A string value's bytes: the text and its terminator.
inline std::vector<BYTE> Text(const std::string& text) {
  // The +1 takes the terminator that c_str guarantees, so "abc" becomes four bytes.
  return std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1);
}

// The defaults, REG_NONE with no data, are what RawValue answers for a missing key or value. The
// defaulted == compares type and bytes in one check.
struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
  bool operator==(const RegistryValue&) const = default;
};

class MachineRegistry : public testing::Test {
 protected:
  // The registry is cleared both before and after each test, so every test starts empty and leaves
  // nothing behind.
  void SetUp() override { RegistryClear(); }
  void TearDown() override { RegistryClear(); }

  static void CreateKey(const std::string& path) {
    HKEY key = nullptr;
    // Keys are created volatile, with full access, and closed at once, since only their existence
    // matters.
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void DeleteKey(const std::string& path) {
    // The result is ignored, so deleting a key that is not there does not fail the test.
    RegDeleteTree(HKEY_LOCAL_MACHINE, path.c_str());
  }
  static bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(key);
    return true;
  }
  static void SetValue(const std::string& path, const char* name, DWORD type,
                       const std::vector<BYTE>& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueEx(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static RegistryValue RawValue(const std::string& path, const char* name) {
    RegistryValue value;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
      return value;
    }
    DWORD size = 0;
    // The first query, with a null buffer, learns the size. The second query fills the buffer
    // sized from it.
    if (RegQueryValueEx(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
      value.data.resize(size);
      RegQueryValueEx(key, name, nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(key);
    return value;
  }
};

}  // namespace machine_registry_test
