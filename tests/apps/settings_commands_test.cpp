// The settings commands driven in process as gatrix-host runs them: the access-control node
// selected as a click selects it, the settings listed and changed in the host's inspector with
// the e-signature configuration and its approval groups opened below them. "Administrator"
// logs in, as it holds every right through its group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/apps/command_fixture.h"

namespace {

using Outcome = CommandOutcome;

// The value of the line NAME<TAB>VALUE in `out`; "(none)" when no line has that name.
std::string ValueOf(const std::string& out, const std::string& name) {
  const std::string key = name + "\t";
  for (size_t at = 0; at < out.size();) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "(none)";
}

class SettingsCommands : public InProcessCommands {
 protected:
  Outcome Run(CommandFunction command, std::vector<std::string> args) {
    return RunAs("Administrator", command, args);
  }
  Outcome Set(const std::string& prop, const std::string& value) {
    return Run(RunSetSettingsCommand, {prop, value});
  }
  std::string Shown() {
    const Outcome run = Run(RunShowSettingsCommand, {});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return run.out;
  }
  void CheckOut() {
    const Outcome run = Run(RunCheckOutCommand, {});
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
};

TEST_F(SettingsCommands, ANewDataSetShowsItsSettingsAndTheObjectsTheyHold) {
  const std::string out = Shown();
  const struct {
    const char* name;
    const char* value;
  } lines[] = {
      {"MinPasswordLength", "0"},
      {"PwsdChgWarningPeriod", "0"},
      {"ESigStatus", "0"},
      // Signatures are off: the rows of their configuration are hidden.
      {"ESigProperties.ApprovalLevel", "(none)"},
  };
  for (const auto& line : lines) EXPECT_EQ(ValueOf(out, line.name), line.value) << out;
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(SettingsCommands, WithSignaturesOnTheObjectsTheSettingsHoldAreOpenedBelowThem) {
  CheckOut();
  ASSERT_EQ(Set("ESigStatus", "Signatures by dialog").exit_code, 0);
  const std::string out = Shown();
  const struct {
    const char* name;
    const char* value;
  } lines[] = {
      {"ESigStatus", "1"},
      {"ESigProperties.ApprovalLevel", "1"},
      {"ESigProperties.DefaultESigType", "3"},
      {"ESigProperties.ApprovalGroupProperties.ApprovalGroupCheckin1", "<Not assigned>"},
      {"ESigProperties.ApprovalGroupProperties.ApprovalGroupDestroy2", "<Not assigned>"},
      // A row holding an object prints nothing itself.
      {"ESigProperties", "(none)"},
      {"ESigProperties.ApprovalGroupProperties", "(none)"},
  };
  for (const auto& line : lines) EXPECT_EQ(ValueOf(out, line.name), line.value) << out;
}

TEST_F(SettingsCommands, ChangesNeedTheCheckOutAndAreSaved) {
  Outcome run = Set("MinPasswordLength", "5");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("read-only unless the data set is checked out"), std::string::npos)
      << run.err;
  CheckOut();
  run = Set("minpasswordlength", "5");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  std::string out = Shown();
  EXPECT_EQ(ValueOf(out, "MinPasswordLength"), "5") << out;

  // Signatures in use, then a group chosen from a cell's drop-down list by its text.
  ASSERT_EQ(Set("ESigStatus", "1").exit_code, 0);
  run = Set("ESigProperties.ApprovalGroupProperties.ApprovalGroupCheckin1", "Administrators");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Set("ESigProperties.ApprovalLevel", "2");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  out = Shown();
  EXPECT_EQ(ValueOf(out, "ESigStatus"), "1") << out;
  EXPECT_EQ(ValueOf(out, "ESigProperties.ApprovalLevel"), "2") << out;
  EXPECT_EQ(ValueOf(out, "ESigProperties.ApprovalGroupProperties.ApprovalGroupCheckin1"),
            "Administrators")
      << out;
  // The not-assigned entry clears the cell again.
  ASSERT_EQ(Set("ESigProperties.ApprovalGroupProperties.ApprovalGroupCheckin1", "<Not assigned>")
                .exit_code,
            0);
  EXPECT_EQ(ValueOf(Shown(), "ESigProperties.ApprovalGroupProperties.ApprovalGroupCheckin1"),
            "<Not assigned>");

  // The cell's changes were audited by the approval groups, under the user who made them.
  const std::string audit = Run(RunAuditCommand, {}).out;
  EXPECT_NE(audit.find("Administrator\tAccess Control Settings\t"), std::string::npos) << audit;
  EXPECT_NE(audit.find("to \"Administrators\""), std::string::npos) << audit;
}

TEST_F(SettingsCommands, RefusalsChangeNothingAndSayWhy) {
  CheckOut();
  const struct {
    const char* prop;
    const char* value;
    int exit_code;
    const char* err;
    const char* box;  // the object's own message, shown through the presenter
  } cases[] = {
      {"MinPasswordLength", "11", 1, "MinPasswordLength was not changed", "must be 0 to 10"},
      {"MinPasswordLength", "-1", 1, "MinPasswordLength was not changed", "must be 0 to 10"},
      // The own user list is the provider: the warning period means nothing then.
      {"PwsdChgWarningPeriod", "-1", 1, "PwsdChgWarningPeriod is read-only", nullptr},
      {"AutoLogin", "-1", 1, "AutoLogin is read-only", nullptr},
      {"ESigProperties.ApprovalLevel", "2", 1, "ESigProperties is hidden", nullptr},
      {"ESigStatus", "off", 2, "\"off\" is not an entry of ESigStatus: one of 1 \"Signatures by"
       " dialog\", 0 \"Off\", 2 \"External signatures\"", nullptr},
      {"ESigStatus", "3", 2, "is not an entry of ESigStatus", nullptr},
      {"SecurityProvider", "2", 2, "is not an entry of SecurityProvider", nullptr},
      {"Colour", "1", 2, "no property \"Colour\"", nullptr},
      {"MinPasswordLength", "five", 2, "\"five\" is not a value of MinPasswordLength", nullptr},
      // Back to the own list, which it is already: the box asks, and nobody answers Yes.
      {"SecurityProvider", "0", 1, "SecurityProvider was not changed", "Do you want to change"},
  };
  for (const auto& c : cases) {
    const size_t boxes = presenter_.boxes().size();
    const Outcome run = Set(c.prop, c.value);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.prop << " " << c.value << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    if (c.box == nullptr) {
      EXPECT_EQ(presenter_.boxes().size(), boxes) << c.prop;
    } else {
      ASSERT_EQ(presenter_.boxes().size(), boxes + 1) << c.prop;
      EXPECT_NE(presenter_.boxes().back().text.find(c.box), std::string::npos)
          << presenter_.boxes().back().text;
    }
  }
  const std::string out = Shown();
  EXPECT_EQ(ValueOf(out, "MinPasswordLength"), "0") << out;
  EXPECT_EQ(ValueOf(out, "PwsdChgWarningPeriod"), "0") << out;
  EXPECT_EQ(ValueOf(out, "ESigStatus"), "0") << out;
  EXPECT_EQ(ValueOf(out, "SecurityProvider"), "0") << out;

  // With signatures on, a level outside the list is refused before the object sees it.
  ASSERT_EQ(Set("ESigStatus", "1").exit_code, 0);
  EXPECT_NE(Set("ESigProperties", "1").err.find("holds an object"), std::string::npos);
  EXPECT_NE(Set("ESigProperties.Colour", "1").err.find("no property \"ESigProperties.Colour\""),
            std::string::npos);
  const Outcome run = Set("ESigProperties.ApprovalLevel", "3");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("is not an entry of ESigProperties.ApprovalLevel"), std::string::npos)
      << run.err;
  EXPECT_EQ(ValueOf(Shown(), "ESigProperties.ApprovalLevel"), "1");
  const Outcome prompt = Set("ESigProperties.VerifyPrompt", "Sign here");
  EXPECT_EQ(prompt.exit_code, 1);
  EXPECT_NE(prompt.err.find("ESigProperties.VerifyPrompt is changed only through its dialog: edit"
                            " settings ESigProperties.VerifyPrompt"),
            std::string::npos)
      << prompt.err;
}

}  // namespace
