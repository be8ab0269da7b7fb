// A failed command of the built gatrix-host says why and leaves nothing behind: a refused name
// takes the new object back and gives the list's own reason, a command that is not offered names
// the fact the enabling rule found missing, a value the object keeps unchanged is a failure
// naming what it kept, and a name that is nobody's is no user. One session, step by step, with
// each step's whole output.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"
#include "tests/support/login_lock.h"

namespace {

struct Step {
  std::string arguments;  // after --home and --password-stdin; "--user NAME" logs NAME in
  std::string input;      // standard input after the login's line
  int exit_code;
  std::string out;
  std::string err;
};

constexpr char kGroupCharacters[] =
    "A group name may contain only the letters A to Z, the digits 0 to 9 and the underscore.";

// How a box shows on standard error when nobody can be asked.
std::string Box(const std::string& caption, const std::string& text) {
  return "MessageBox (warning) [" + caption + "] " + text + " {OK} -> OK\n";
}

TEST(RefusalReasonsCommandLine, FailuresSayWhyAndChangeNothing) {
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  const auto run = [&](const std::string& arguments, const std::string& input = "") {
    return RunHostBinary("--home '" + home + "' --password-stdin " + arguments,
                         LoginLineFor(arguments, {{"alice", "Alice1"}}) + input);
  };
  ASSERT_TRUE(AddUserAtCommandLine(home, "alice", "Alice1"));
  const std::string everyone = run("group-guid Everyone").out;
  ASSERT_EQ(everyone.size(), 39u) << everyone;
  const std::string groups_file = folder.path() + "/groups.xml";
  std::ofstream(groups_file) << "<ProjectGroups><Group>" << everyone.substr(0, 38)
                             << "</Group><Group>Everyone</Group>"
                                "<Group>{11111111-2222-3333-4444-555555555555}</Group>"
                                "</ProjectGroups>";

  const std::string admin = "--user Administrator ";
  const Step steps[] = {
      // Not offered: the reason is the fact the enabling rule found missing.
      {admin + "add-group Ops", "", 1, "",
       "gatrix-host: add-group is not available for \"Groups\": the data set is not checked"
       " out\n"},
      {"--user alice checkout", "", 1, "check-out state: 0\n",
       "gatrix-host: checkout is not available: alice does not hold the right \"Edit Access"
       " Control\" (Melcor)\n"},
      {admin + "checkout", "", 0, "check-out state: 1\n", ""},
      {"--user alice checkout", "", 1, "check-out state: 4\n",
       "gatrix-host: checkout is not available: the data set is held by Administrator\n"},
      {"--user alice passwd", "Alice1\nNew1\nNew1\n", 1, "",
       "gatrix-host: cannot change the password of alice: the data set is held by"
       " Administrator\n"},
      {"--user alice --answers /dev/null undo-checkout", "", 1, "check-out state: 4\n",
       "gatrix-host: undo-checkout is not available: the data set is held by Administrator and"
       " alice does not hold the right \"Override Check-Out\" (Melcor)\n"},
      {admin + "leave alice Everyone", "", 1, "",
       "gatrix-host: leave is not available for the membership of \"alice\" in \"Everyone\":"
       " \"Everyone\" is the everyone group, which nobody leaves\n"},
      {admin + "leave Administrator Administrators", "", 1, "",
       "gatrix-host: leave is not available for the membership of \"Administrator\" in"
       " \"Administrators\": the built-in administrator never leaves the administrators"
       " group\n"},
      {admin + "delete group Everyone", "", 1, "",
       "gatrix-host: delete group is not available for \"Everyone\": \"Everyone\" is a built-in"
       " group, never renamed or deleted\n"},

      // Refused names: the list's reason, and the new object deleted again.
      {admin + "add-group ''", "", 1, "", "gatrix-host: the name \"\" was refused: the name is"
                                          " empty\n"},
      {admin + "add-group 'a\tb'", "", 1, "",
       Box("Groups", kGroupCharacters) + "gatrix-host: the name \"a\\tb\" was refused: " +
           kGroupCharacters + "\n"},
      {admin + "add-group everyone", "", 1, "",
       Box("Groups", "A group named \"everyone\" already exists.") +
           "gatrix-host: the name \"everyone\" was refused: A group named \"everyone\" already"
           " exists.\n"},
      {admin + "add-user 'two words'", "Pw1\nPw1\n", 1, "",
       Box("User Name", "A user name may contain only the letters A to Z, the digits 0 to 9 and"
                        " the underscore.") +
           "gatrix-host: the name \"two words\" was refused: A user name may contain only the"
           " letters A to Z, the digits 0 to 9 and the underscore.\n"},
      {admin + "add-workstation-group 'a b'", "", 1, "",
       Box("Workstation Group Name",
           "A workstation group name may hold only letters, digits and '_'.") +
           "gatrix-host: the name \"a b\" was refused: A workstation group name may hold only"
           " letters, digits and '_'.\n"},
      {admin + "add-workstation-group Hall", "", 0, "", ""},
      {admin + "add-workstation Hall 'PC 2'", "", 1, "",
       Box("Workstation Name", "A workstation name may hold only letters, digits, '-' and '_'.") +
           "gatrix-host: the name \"PC 2\" was refused: A workstation name may hold only"
           " letters, digits, '-' and '_'.\n"},
      {admin + "groups", "", 0, "Administrators\nEveryone\n", ""},
      {admin + "users", "", 0, "Administrator\n_Administrator\nEveryone\nalice\n", ""},
      {admin + "workstation-groups", "", 0, "Hall\n", ""},
      {admin + "show workstation Hall Workstation1", "", 1, "",
       "gatrix-host: show workstation: no workstation named \"Workstation1\"\n"},

      // Values: read back after the put and compared as the inspector shows them.
      {admin + "set user alice PasswordNeverExpires 0", "", 1, "",
       "gatrix-host: PasswordNeverExpires stays -1\n"},
      {admin + "set user alice PasswordNeverExpires -1", "", 0, "", ""},
      {admin + "set settings MinPasswordLength 05", "", 0, "", ""},
      {admin + "set user alice FullName 'Alice  A '", "", 0, "", ""},

      // Names that are nobody's.
      {"perms nobody Melcor", "", 1, "", "gatrix-host: no such user\n"},
      {"in-group nobody Everyone", "", 1, "", "gatrix-host: no such user\n"},
      {"in-group alice Administrators", "", 0, "not a member\n", ""},
      {admin + "add-project P1 Plant", "", 0, "", ""},
      {admin + "import-project-groups P1 '" + groups_file + "'", "", 0, "Everyone\n",
       "gatrix-host: import-project-groups: the entry \"Everyone\" was dropped: it is no GUID\n"
       "gatrix-host: import-project-groups: the entry"
       " \"{11111111-2222-3333-4444-555555555555}\" was dropped: it names no group\n"},
      {admin + "checkin", "", 0, "check-out state: 0\n", ""},
  };
  for (const Step& step : steps) {
    const HostRun result = run(step.arguments, step.input);
    EXPECT_EQ(result.exit_code, step.exit_code) << step.arguments << "\n" << result.err;
    EXPECT_EQ(result.out, step.out) << step.arguments;
    EXPECT_EQ(result.err, step.err) << step.arguments;
  }

  // Each object a new-object command made under its first name was then named or, its name
  // refused, taken back in the same change; the audit trail records both, so no object shows as
  // made and kept under its first name.
  const std::string audit = run("audit").out;
  const struct {
    const char* made;
    const char* named;
    const char* taken_back;
    size_t refused;
  } entries[] = {
      {"Group \"Group1\" was added.", "Group \"Group1\" was renamed to",
       "Group \"Group1\" was deleted.", 3},
      {"User \"User1\" was added.", "User \"User1\" was renamed to",
       "User \"User1\" was deleted.", 1},
      {"Workstation group WorkstationGroup1 added.", "WorkstationGroup1 renamed to",
       "Workstation group WorkstationGroup1 deleted.", 1},
      {"Workstation Workstation1 added to workstation group Hall.", "Workstation1 renamed to",
       "Workstation Workstation1 removed from workstation group Hall.", 1},
  };
  for (const auto& entry : entries) {
    EXPECT_EQ(Occurrences(audit, entry.taken_back), entry.refused) << entry.taken_back << "\n"
                                                                   << audit;
    EXPECT_EQ(Occurrences(audit, entry.made),
              Occurrences(audit, entry.named) + Occurrences(audit, entry.taken_back))
        << entry.made;
  }
}

}  // namespace
