// The comment settings of the data set as the built gatrix-host honours them on checkout and
// checkin: a comment given with --comment, asked on the terminal when required and missing (with
// the home's lock let go while the person types), refused with exit 2 where nobody can be
// asked, and kept in an audit record of the host's own.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/host_terminal_run.h"

namespace {

constexpr char kAskedIn[] = "The settings require a check-in comment: ";
constexpr char kAskedOut[] = "The settings require a check-out comment: ";

class CheckOutCommentCommandLine : public testing::Test {
 protected:
  std::string Global() const {
    return "--home '" + folder_.path() + "/home' --user Administrator ";
  }
  // As a script runs it: standard input is no terminal.
  HostRun Script(const std::string& arguments) {
    return RunHostBinary(Global() + "--password-stdin " + arguments, "\n");
  }
  // The host's own comment records of the audit log, TITLE<TAB>MESSAGE each.
  std::vector<std::string> CommentRecords() {
    const HostRun run = RunHostBinary(Global() + "audit");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> records;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      // time, user, title, message, source
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      if (fields.size() == 5 && fields[4] == "Host" && fields[2].ends_with(" comment")) {
        records.push_back(fields[2] + "\t" + fields[3]);
      }
    }
    return records;
  }

  host_test::HomeFolder folder_;
};

TEST_F(CheckOutCommentCommandLine, RequiredCommentsAreAskedOrRefusedAndAudited) {
  if (!PseudoTerminalsAvailable()) GTEST_SKIP() << "no pseudo-terminals here";
  struct Step {
    std::string arguments;
    bool terminal;
    const char* asked;  // the prompt a terminal run must show; null: none may show
    std::string typed;  // the answer typed to it
    int exit_code;
    std::string shows;  // a part of what the run shows (on a terminal) or of stderr
  };
  const std::string no_terminal = "standard input is no terminal to ask it on";
  const std::vector<Step> not_required = {
      {"checkout", true, nullptr, "", 0, "check-out state: 1"},
      {"checkin --comment 'given though not required'", false, nullptr, "", 0, ""},
      {"checkout", false, nullptr, "", 0, ""},
  };
  const std::vector<Step> required = {
      {"checkin", false, nullptr, "", 2, "require a check-in comment: give it with --comment TEXT"
                                         " (" + no_terminal},
      {"checkin --comment '  '", false, nullptr, "", 2, no_terminal},
      {"checkin", true, kAskedIn, "", 2, "the settings require a check-in comment, and none was"
                                         " given"},
      {"checkin", true, kAskedIn, "typed in", 0, "check-out state: 0"},
      {"checkout", false, nullptr, "", 2, "require a check-out comment"},
      {"checkout", true, kAskedOut, "typed out", 0, "check-out state: 1"},
      {"checkin --comment 'in by option'", true, nullptr, "", 0, "check-out state: 0"},
      {"checkout --comment 'out by option'", false, nullptr, "", 0, ""},
  };
  const auto run = [&](const Step& step) {
    if (!step.terminal) {
      const HostRun script = Script(step.arguments);
      EXPECT_EQ(script.exit_code, step.exit_code) << step.arguments << "\n" << script.err;
      EXPECT_NE(script.err.find(step.shows), std::string::npos) << step.arguments << "\n"
                                                                << script.err;
      EXPECT_EQ(script.out.empty(), step.exit_code == 2) << step.arguments;
      return;
    }
    HostOnTerminal person(Global() + step.arguments);
    ASSERT_TRUE(person.started()) << step.arguments;
    ASSERT_TRUE(person.WaitFor("Password for Administrator: ")) << person.shown();
    person.Type("");
    if (step.asked != nullptr) {
      ASSERT_TRUE(person.WaitFor(step.asked)) << step.arguments << "\n" << person.shown();
      // Nobody waits on the person: a change on the same home goes ahead meanwhile.
      const HostRun other = RunHostBinary(
          Global() + "--password-stdin groups", "\n", "timeout 60 ");
      EXPECT_EQ(other.exit_code, 0) << "the home's lock was held while the comment was asked";
      person.Type(step.typed);
    }
    EXPECT_EQ(person.Finish(), step.exit_code) << step.arguments << "\n" << person.shown();
    EXPECT_NE(person.shown().find(step.shows), std::string::npos) << person.shown();
    if (step.asked == nullptr) {
      EXPECT_EQ(person.shown().find("The settings require"), std::string::npos)
          << step.arguments << "\n" << person.shown();
    }
  };
  for (const Step& step : not_required) run(step);
  for (const char* setting : {"RequireCheckinComment", "RequireCheckoutComment"}) {
    ASSERT_EQ(Script(std::string("set settings ") + setting + " -1").exit_code, 0);
  }
  for (const Step& step : required) run(step);

  EXPECT_EQ(CommentRecords(), (std::vector<std::string>{
                                  "Check-in comment\tgiven though not required",
                                  "Check-in comment\ttyped in",
                                  "Check-out comment\ttyped out",
                                  "Check-in comment\tin by option",
                                  "Check-out comment\tout by option",
                              }));
  // The manager's own records of the check-outs and check-ins stay as they were, one each.
  const HostRun audit = RunHostBinary(Global() + "audit");
  size_t check_ins = 0;
  for (size_t at = 0; (at = audit.out.find("The access-control data was checked in.", at)) !=
                      std::string::npos;
       ++at) {
    ++check_ins;
  }
  EXPECT_EQ(check_ins, 3u) << audit.out;
}

}  // namespace
