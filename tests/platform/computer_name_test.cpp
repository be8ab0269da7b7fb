/*
 * Checks, through an injected system name, that the host name is that name up to its first dot and
 * the computer name at most its first fifteen characters, then resets it and checks the real names
 * agree.
 */
#include "platform/system/computer_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputerName, TheHostNameUpToItsFirstDotAndTheComputerNameAtMostFifteenCharacters) {
  const struct {
    const char* system;
    const char* host;
    const char* computer;
  } cases[] = {
      {"build7", "build7", "build7"},
      {"build7.example.org", "build7", "build7"},
      {"a-very-long-host-name.lan", "a-very-long-host-name", "a-very-long-hos"},
      {"exactly15chars1", "exactly15chars1", "exactly15chars1"},
      {".hidden", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Each case swaps in a fixed system name, so both getters read it instead of the machine's.
    SetComputerNameForTesting([&] { return std::string(c.system); });
    EXPECT_EQ(GetHostName(), c.host) << c.system;
    EXPECT_EQ(GetComputerName(), c.computer) << c.system;
  }
  ResetComputerNameForTesting();
  const std::string host = GetHostName();
  EXPECT_EQ(host.find('.'), std::string::npos);
  EXPECT_EQ(GetComputerName(), host.substr(0, kMaxComputerNameLength));
}

}  // namespace
