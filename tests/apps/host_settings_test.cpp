// The host's own settings in the home's registry: a REG_DWORD is read as it is, and anything else
// under the name (nothing, another type, another size) gives the caller's default, so that a
// mistyped value never turns a protection off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/gatrix-host/host_settings.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"

namespace {

TEST(HostSettings, OnlyAFourByteDwordIsReadElseTheDefault) {
  const struct {
    const char* what;
    DWORD type;  // REG_NONE: the value is not there
    std::vector<BYTE> data;
    DWORD expected;  // with the default 15
  } cases[] = {
      {"missing", REG_NONE, {}, 15},
      {"dword 0", REG_DWORD, {0, 0, 0, 0}, 0},
      {"dword 0x01020304", REG_DWORD, {4, 3, 2, 1}, 0x01020304},
      {"text", REG_SZ, {'0', 0}, 15},
      {"binary", REG_BINARY, {0, 0, 0, 0}, 15},
      {"qword", REG_QWORD, {0, 0, 0, 0, 0, 0, 0, 0}, 15},
  };
  for (const auto& c : cases) {
    RegistryClear();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel\\Tessary\\Host", 0, nullptr,
                             REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (c.type != REG_NONE) {
      ASSERT_EQ(RegSetValueEx(key, "LoginLockOutMinutes", 0, c.type, c.data.data(),
                              static_cast<DWORD>(c.data.size())),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
    EXPECT_EQ(ReadHostDword("LoginLockOutMinutes", 15), c.expected) << c.what;
  }
  RegistryClear();
  EXPECT_EQ(ReadHostDword("Audit", 1), 1u) << "no key at all";
}

}  // namespace
