#include "platform/system/computer_name.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputerName, TheHostNameUpToItsFirstDotAndAtMostFifteenCharacters) {
  const struct {
    const char* host;
    const char* computer;
  } cases[] = {
      {"build7", "build7"},
      {"build7.example.org", "build7"},
      {"a-very-long-host-name.lan", "a-very-long-hos"},
      {"exactly15chars1", "exactly15chars1"},
      {".hidden", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SetComputerNameForTesting([&] { return std::string(c.host); });
    EXPECT_EQ(GetComputerName(), c.computer) << c.host;
  }
  ResetComputerNameForTesting();
  const std::string system = GetComputerName();
  EXPECT_LE(system.size(), kMaxComputerNameLength);
  EXPECT_EQ(system.find('.'), std::string::npos);
}

}  // namespace
