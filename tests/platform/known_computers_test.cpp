// The computers a browser offers: the host's list file (comments and blank lines skipped) and
// this machine, sorted ignoring case, this machine once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/system/computer_name.h"
#include "platform/system/known_computers.h"

TEST(KnownComputers, TheListFileAndThisMachineSortedIgnoringCase) {
  const std::string path = testing::TempDir() + "known_computers_test";
  std::ofstream(path) << "# the lab\n  zeta  \n\nAlpha\nHOST\nbeta\n";
  SetComputerNameForTesting([] { return std::string("host.example"); });
  SetKnownComputersFile(path);
  EXPECT_EQ(KnownComputers(), (std::vector<std::string>{"Alpha", "beta", "HOST", "zeta"}));
  SetKnownComputersFile("");
  EXPECT_EQ(KnownComputers(), std::vector<std::string>{"host"});
  ResetComputerNameForTesting();
  std::remove(path.c_str());
}
