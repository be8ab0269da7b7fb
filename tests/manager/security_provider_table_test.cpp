// The security-provider table: indexes, internal names and the display names read from the
// extension's language library, each way round, with the fallbacks to row 0.
#include "manager/security_provider_table.h"

#include <gtest/gtest.h>

#include <string>

#include "module/extension_module.h"
#include "platform/modules/module.h"
#include "tests/support/bin_path.h"
#include "tests/module/extension_language.h"

namespace {

using SecurityProviderTable = ExtensionLanguageTest;

// Each row starts the output string as "stale", so the expectations also show what a failing
// getter writes: an invalid index such as 2 or -1 returns false, yet the string ends up holding
// row 0's names, "" and "Access Control Users".
TEST_F(SecurityProviderTable, NamesByIndexFallBackToRowZero) {
  const struct {
    int index;
    bool valid;
    const char* internal_name;
    const char* display_name;
  } cases[] = {
      {0, true, "", "Access Control Users"},
      {1, true, "NTLM", "Windows Authentication"},
      {2, false, "", "Access Control Users"},
      {-1, false, "", "Access Control Users"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidSecurityProviderIndex(c.index), c.valid) << c.index;
    std::string name = "stale";
    EXPECT_EQ(GetSecurityProviderInternalName(c.index, &name), c.valid) << c.index;
    EXPECT_EQ(name, c.internal_name) << c.index;
    // The same string is reused, so the display-name getter must replace the internal name just
    // written rather than add to it.
    EXPECT_EQ(GetSecurityProviderDisplayName(c.index, &name), c.valid) << c.index;
    EXPECT_EQ(name, c.display_name) << c.index;
  }
}

// Internal names and display names are each searched ignoring ASCII case only; spaces still count,
// so "NTLM " misses. The empty string finds row 0 by internal name, whose internal name is empty,
// but finds nothing by display name.
TEST_F(SecurityProviderTable, FindsIgnoringAsciiCase) {
  using Find = bool (*)(std::string_view, int*);
  const struct {
    Find find;
    const char* name;
    bool found;
    int index;
  } cases[] = {
      {FindSecurityProvider, "NTLM", true, 1},
      {FindSecurityProvider, "ntlm", true, 1},
      {FindSecurityProvider, "", true, 0},
      {FindSecurityProvider, "Kerberos", false, 0},
      {FindSecurityProvider, "NTLM ", false, 0},
      {FindSecurityProviderByDisplayName, "windows AUTHENTICATION", true, 1},
      {FindSecurityProviderByDisplayName, "Access Control Users", true, 0},
      {FindSecurityProviderByDisplayName, "NTLM", false, 0},
      {FindSecurityProviderByDisplayName, "", false, 0},
  };
  for (const auto& c : cases) {
    // Starting at 7 shows that a miss writes 0 rather than leaving the index alone.
    int index = 7;
    EXPECT_EQ(c.find(c.name, &index), c.found) << '"' << c.name << '"';
    EXPECT_EQ(index, c.index) << '"' << c.name << '"';
  }
}

// A miss on either conversion returns false and writes row 0's counterpart: "Kerberos" gives row
// 0's display name, and "Windows", only part of a display name, gives row 0's empty internal name.
TEST_F(SecurityProviderTable, ConvertsBetweenInternalAndDisplayNames) {
  std::string name;
  EXPECT_TRUE(SecurityProviderDisplayFromInternal("ntlm", &name));
  EXPECT_EQ(name, "Windows Authentication");
  EXPECT_FALSE(SecurityProviderDisplayFromInternal("Kerberos", &name));
  EXPECT_EQ(name, "Access Control Users");
  EXPECT_TRUE(SecurityProviderInternalFromDisplay("WINDOWS Authentication", &name));
  EXPECT_EQ(name, "NTLM");
  EXPECT_FALSE(SecurityProviderInternalFromDisplay("Windows", &name));
  EXPECT_EQ(name, "");
}

// A plain TEST without the language fixture, so no library is loaded: index 1 is still valid and
// the getter returns true with an empty name, while a display-name search fails and resets the
// index to 0.
TEST(SecurityProviderTableWithoutLibrary, DisplayNamesFollowTheLoadedLibrary) {
  // Nothing is cached: without a language library there is no display name to find.
  std::string name = "stale";
  EXPECT_TRUE(GetSecurityProviderDisplayName(1, &name));
  EXPECT_EQ(name, "");
  int index = 7;
  EXPECT_FALSE(FindSecurityProviderByDisplayName("Windows Authentication", &index));
  EXPECT_EQ(index, 0);
}

}  // namespace
