// The workstation commands of the built gatrix-host as scripts run them: groups and
// workstations added, renamed and deleted through the navigator (a refused name keeps the
// default-named object), the restrictions changed through the inspector and audited, the
// confirmation from --answers, the computer browser, and the stream they leave in the data set.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class WorkstationCommandLine : public testing::Test {
 protected:
  // The default user holds every right through its group; a new data set gives it the empty
  // password.
  HostRun Host(const std::string& arguments) {
    return RunHostBinary(
        "--home '" + folder_.path() + "/home' --user Administrator --password-stdin " + arguments,
        "\n");
  }
  // Runs with the answers file holding `answers`.
  HostRun Answered(const std::string& answers, const std::string& arguments) {
    const std::string file = folder_.path() + "/answers";
    std::ofstream(file) << answers;
    return Host("--answers '" + file + "' " + arguments);
  }

  host_test::HomeFolder folder_;
};

TEST_F(WorkstationCommandLine, GroupsAndWorkstationsFromCreationToDeletion) {
  ASSERT_EQ(Host("checkout").exit_code, 0);
  HostRun run = Host("add-workstation-group Hall");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Host("add-workstation-group 'a b'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("the name \"a b\" was refused: A workstation group name may hold only"),
            std::string::npos) << run.err;
  ASSERT_EQ(Host("add-workstation hall PC1").exit_code, 0);
  run = Host("add-workstation Hall 'PC 2'");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("the name \"PC 2\" was refused: A workstation name may hold only"),
            std::string::npos)
      << run.err;
  ASSERT_EQ(Host("add-workstation-group Temp").exit_code, 0);
  ASSERT_EQ(Host("add-workstation Hall PC2").exit_code, 0);
  EXPECT_EQ(Host("rename workstation-group Temp Press").exit_code, 0);
  EXPECT_EQ(Host("rename workstation Hall PC2 10.0.0.7").exit_code, 0);
  run = Host("rename workstation Hall 10.0.0.7 10.0.0");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Host("set workstation Hall pc1 Description 'by the door'").exit_code, 0);
  // The name has the browser, and may be typed too; the group's rule still applies.
  EXPECT_EQ(Host("set workstation Hall pc1 Name PC3").exit_code, 0);
  EXPECT_EQ(Host("set workstation Hall PC3 Name 'PC 3'").exit_code, 1);
  EXPECT_EQ(Host("set workstation Hall PC3 Name PC1").exit_code, 0);
  EXPECT_EQ(Host("set workstation-group Hall SR_Online 'Not allowed'").exit_code, 0);

  run = Host("show workstation-group Hall");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Name\tHall\nDescription\t\nSR_Online\t0\n");
  run = Host("show workstation Hall PC1");
  EXPECT_EQ(run.out, "Name\tPC1\nDescription\tby the door\n");

  run = Answered("cancel\n", "delete workstation Hall PC1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("not deleted"), std::string::npos) << run.err;
  EXPECT_EQ(Answered("ok\n", "delete workstation-group Press").exit_code, 0);
  EXPECT_EQ(Answered("ok\n", "delete workstation Hall 10.0.0.7").exit_code, 0);
  ASSERT_EQ(Host("checkin").exit_code, 0);

  EXPECT_EQ(Host("workstation-groups").out, "Hall\n");
  run = Host("audit");
  EXPECT_NE(run.out.find("Workstation Group Restrictions\tThe workstations of the group may no"
                         " longer work online."),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Workstation group Press deleted."), std::string::npos);
  // Renamed in the navigator, a workstation's entry names its group.
  EXPECT_NE(run.out.find("Workstation PC2 renamed to 10.0.0.7 in workstation group Hall."),
            std::string::npos);

  // The saved stream: version 1 and the one group left, with its one workstation.
  ASSERT_EQ(Host("export '" + folder_.path() + "/out'").exit_code, 0);
  std::ifstream file(folder_.path() + "/out/Workstations", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_GE(bytes.size(), 32u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{1, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 28, bytes.begin() + 32),
            (std::vector<uint8_t>{1, 0, 0, 0}));  // the group's workstation count
}

TEST_F(WorkstationCommandLine, AHolderWithoutTheRightToEditSeesAWorkstationReadOnly) {
  const std::string home = folder_.path() + "/home";
  ASSERT_TRUE(AddUserAtCommandLine(home, "alice", "Alice1"));
  for (const char* setup : {"checkout", "add-workstation-group Hall", "add-workstation Hall PC1",
                            "checkin"}) {
    ASSERT_EQ(Host(setup).exit_code, 0) << setup;
  }
  // alice holds the data set but is in the everyone group only, which may not edit it.
  ASSERT_EQ(host_test::TakeCheckOutInStore(home, "alice"), S_OK);
  for (const char* change :
       {"set workstation Hall PC1 Description x", "set workstation Hall PC1 Name PC9",
        "edit workstation Hall PC1 Name", "set workstation-group Hall Description x"}) {
    const HostRun run =
        RunHostBinary("--home '" + home + "' --user alice --password-stdin " + change, "Alice1\n");
    EXPECT_EQ(run.exit_code, 1) << change;
    EXPECT_NE(run.err.find("read-only"), std::string::npos) << change << "\n" << run.err;
  }
  EXPECT_EQ(Host("show workstation Hall PC1").out, "Name\tPC1\nDescription\t\n");
}

TEST_F(WorkstationCommandLine, TheBrowserOffersTheHomesComputers) {
  // Digits sort before this machine's name, which the list holds too.
  ASSERT_EQ(Host("computers add 00beta").exit_code, 0);
  ASSERT_EQ(Host("computers add 00Alpha").exit_code, 0);
  HostRun run = Host("computers list");
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.substr(0, 15), "00Alpha\n00beta\n");
  EXPECT_EQ(Host("computers add ''").exit_code, 2);

  ASSERT_EQ(Host("checkout").exit_code, 0);
  ASSERT_EQ(Host("add-workstation-group Hall").exit_code, 0);
  ASSERT_EQ(Host("add-workstation Hall PC1").exit_code, 0);
  run = Answered("select 2311 1\nok\n", "edit workstation Hall PC1 Name");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  run = Answered("cancel\n", "edit workstation Hall 00beta Name");
  EXPECT_EQ(run.exit_code, 1);
  ASSERT_EQ(Host("checkin").exit_code, 0);
  EXPECT_EQ(Host("show workstation Hall 00beta").out, "Name\t00beta\nDescription\t\n");
}

}  // namespace
