/*
 * Tests the configuration readers and writers against the machine registry fixture. Text is taken
 * only from string types and only when it fits, and the backup folders have a size limit of their
 * own. The server flag needs a REG_DWORD of 2, and the writers fail rather than create a missing
 * key. The text cases rebuild the key each time, so no value leaks into the next.
 */
#include "util/registry_configuration.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "tests/util/machine_registry_fixture.h"

namespace {

using machine_registry_test::MachineRegistry;
using machine_registry_test::RegistryValue;
using machine_registry_test::Text;

class RegistryConfiguration : public MachineRegistry {};

TEST_F(RegistryConfiguration, TextOnlyFromStringValuesThatFitTheBuffer) {
  // Only REG_SZ and REG_EXPAND_SZ give text; an expandable string comes back unexpanded. The
  // longest readable text is 499 characters, and 500 gives empty text.
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    bool present;
    std::string expected;
  } cases[] = {
      {"string", REG_SZ, Text("abc"), true, "abc"},
      {"expandable string", REG_EXPAND_SZ, Text("%TEMP%"), true, "%TEMP%"},
      {"binary", REG_BINARY, Text("abc"), true, ""},
      {"number", REG_DWORD, {2, 0, 0, 0}, true, ""},
      {"499 characters", REG_SZ, Text(std::string(499, 'x')), true, std::string(499, 'x')},
      {"500 characters", REG_SZ, Text(std::string(500, 'x')), true, ""},
      {"missing", REG_SZ, {}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteKey(kConfigurationKey);
    CreateKey(kConfigurationKey);
    if (c.present) SetValue(kConfigurationKey, "Name", c.type, c.data);
    // "stale" shows that the output is emptied whenever the read fails.
    std::string text = "stale";
    ReadConfigurationValue("Name", &text);
    EXPECT_EQ(text, c.expected);
  }

  // With the key itself gone, the result is "" as well.
  DeleteKey(kConfigurationKey);
  std::string text = "stale";
  ReadConfigurationValue("Name", &text);
  EXPECT_EQ(text, "");

  // ReadProductValue reads from a named subkey of the product key, and a missing subkey yields "".
  const std::string product_sub = std::string(kProductKey) + "\\Gardix";
  CreateKey(product_sub);
  SetValue(product_sub, "RootDir", REG_SZ, Text("/opt/gardix"));
  ReadProductValue("Gardix", "RootDir", &text);
  EXPECT_EQ(text, "/opt/gardix");
  ReadProductValue("Other", "RootDir", &text);
  EXPECT_EQ(text, "");
}

TEST_F(RegistryConfiguration, BackupFoldersReadUpTo260Bytes) {
  CreateKey(kConfigurationKey);
  // A 259-byte "Backup" value is read, while a 260-byte "Last Backup Dir" comes back empty.
  SetValue(kConfigurationKey, "Backup", REG_SZ, Text(std::string(259, 'b')));
  SetValue(kConfigurationKey, "Last Backup Dir", REG_SZ, Text(std::string(260, 'l')));
  EXPECT_EQ(GetBackupFolder(), std::string(259, 'b'));
  EXPECT_EQ(GetLastBackupFolder(), "");
}

TEST_F(RegistryConfiguration, ServerOnlyFromAFourByteNumberTwo) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    BOOL expected;
  } cases[] = {
      {"2", REG_DWORD, {2, 0, 0, 0}, TRUE},
      {"1", REG_DWORD, {1, 0, 0, 0}, FALSE},
      {"text 2", REG_SZ, Text("2"), FALSE},
      {"binary 2", REG_BINARY, {2, 0, 0, 0}, FALSE},
      {"64-bit 2", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}, FALSE},
  };
  // The key starts empty, so the first check covers a missing "Server" value.
  CreateKey(kConfigurationKey);
  EXPECT_EQ(IsServerConfiguration(), FALSE);  // missing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The one value is overwritten with each type in turn. The same bytes as REG_BINARY, or a 2 as
    // REG_QWORD or as text, are refused.
    SetValue(kConfigurationKey, "Server", c.type, c.data);
    EXPECT_EQ(IsServerConfiguration(), c.expected);
  }
}

TEST_F(RegistryConfiguration, WritersNeedTheKeyAndNeverCreateIt) {
  EXPECT_EQ(SetBackupFolder("/backups"), FALSE);
  EXPECT_EQ(SetLastBackupFolder("/backups/last"), FALSE);
  // The failed writes left no key behind.
  EXPECT_FALSE(KeyExists(kConfigurationKey));

  CreateKey(kConfigurationKey);
  EXPECT_EQ(SetBackupFolder("/backups"), TRUE);
  EXPECT_EQ(SetLastBackupFolder("/backups/last"), TRUE);
  // The folder is stored as REG_SZ text.
  EXPECT_EQ(RawValue(kConfigurationKey, "Backup"), (RegistryValue{REG_SZ, Text("/backups")}));
  EXPECT_EQ(GetLastBackupFolder(), "/backups/last");
}

}  // namespace
