// The host's library parts at the command line of the built gatrix-host: listing and adding
// them, and the groups of a part changed through the part's own menu under the check-out
// rules of its item.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "host/library_parts.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

TEST(PartCommandLine, PartsAreAddedOnceByNameAndListedWithTheirLibraryGuids) {
  host_test::HomeFolder folder;
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + folder.path() + "/home' " + arguments);
  };
  EXPECT_EQ(host("parts").out, "");
  const HostRun valve = host("add-part Valve");
  ASSERT_EQ(valve.exit_code, 0) << valve.err;
  const std::regex line("Valve\t\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}\n");
  EXPECT_TRUE(std::regex_match(valve.out, line)) << valve.out;
  ASSERT_EQ(host("add-part 'Ball joint'").exit_code, 0);

  const HostRun again = host("add-part VALVE");
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("a part has the name \"VALVE\""), std::string::npos) << again.err;
  EXPECT_EQ(host("add-part ''").exit_code, 2);

  const HostRun listed = host("parts");
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\t')), "Ball joint");
  EXPECT_NE(listed.out.find("\n" + valve.out), std::string::npos) << listed.out;
}

}  // namespace
