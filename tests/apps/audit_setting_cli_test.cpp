// Whether the host audits is its home owner's setting (REG_DWORD Audit under the host's key in
// the home's registry), never the command line's: an editor able to switch auditing off could
// make themselves administrator and leave no trace of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

// Writes Audit into the home's registry file as its owner would; REG_NONE writes nothing.
void SetHomeAuditValue(const std::string& home, DWORD type, const std::vector<BYTE>& data) {
  // The missing case leaves the registry file as adding the user wrote it.
  if (type == REG_NONE) return;
  RegistryClear();
  ASSERT_EQ(RegistryLoadFile(home + "/registry.reg"), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel\\Tessary\\Host", 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The bytes go in as given: {2, 0, 0, 0} is the DWORD 2, and the REG_SZ case stores the text
  // "0", not a number.
  EXPECT_EQ(RegSetValueEx(key, "Audit", 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(RegistrySaveFile(), ERROR_SUCCESS);
  RegistryClear();
}

// Only a DWORD of 0 turns auditing off; a missing value, 2, or the text "0" keep it on.
TEST(AuditSetting, OnlyAnAuditValueOfZeroInTheHomesRegistryStopsAuditing) {
  const struct {
    const char* what;
    DWORD type;
    std::vector<BYTE> data;
    bool audited;
  } cases[] = {
      {"missing", REG_NONE, {}, true},
      {"0", REG_DWORD, {0, 0, 0, 0}, false},
      {"2", REG_DWORD, {2, 0, 0, 0}, true},
      {"the text 0", REG_SZ, {'0', 0}, true},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh home, so no value or audit record carries into the next.
    host_test::HomeFolder folder;
    const std::string home = folder.path() + "/home";
    ASSERT_TRUE(AddUserAtCommandLine(home, "bob", "Bob1")) << c.what;
    SetHomeAuditValue(home, c.type, c.data);
    const auto as_administrator = [&](const std::string& command) {
      return RunHostBinary("--home '" + home + "' --user Administrator --password-stdin " + command,
                           "\n");
    };
    // The log before the changes is the baseline. The check below makes sure the log only grew at
    // its end, so the new records are the suffix.
    const std::string before = as_administrator("audit").out;
    // Making bob an administrator and granting Everyone the edit right are changes an audited host
    // must record. The test looks for bob and "Edit Access Control" among them.
    for (const char* change : {"checkout", "join bob Administrators",
                               "set perms Everyone Melcor EditGatrix -1", "checkin"}) {
      const HostRun run = as_administrator(change);
      ASSERT_EQ(run.exit_code, 0) << c.what << ": " << change << "\n" << run.err;
    }
    const std::string after = as_administrator("audit").out;
    ASSERT_EQ(after.substr(0, before.size()), before) << c.what;
    const std::string added = after.substr(before.size());
    if (c.audited) {
      EXPECT_NE(added.find("bob"), std::string::npos) << c.what << "\n" << added;
      EXPECT_NE(added.find("\"Edit Access Control\""), std::string::npos)
          << c.what << "\n" << added;
    } else {
      // With auditing off, not even the checkout or checkin leaves a record.
      EXPECT_EQ(added, "") << c.what;
    }
  }
}

TEST(AuditSetting, TheCommandLineCannotTurnAuditingOff) {
  host_test::HomeFolder folder;
  const HostRun run = RunHostBinary(
      "--home '" + folder.path() + "' --password-stdin --no-audit status", AdminLogin());
  // The option is refused with exit 2 and named on stderr, and the command never runs, so nothing
  // reaches stdout.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("--no-audit"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
