// The electronic-signature, authentication and group-query commands of the built gatrix-host as
// scripts run them: dialogs answered from --answers, every password from standard input after
// the login's line, the outcome word first, and the manager's boxes and output-pane lines on
// standard error.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "apps/gatrix-host/signature_output.h"
#include "idl/zar_esignature_results.h"
#include "idl/zar_password_results.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

TEST(SignatureOutcome, WordsForEachResult) {
  const struct {
    HRESULT hr;
    const char* text;
  } cases[] = {
      {S_OK, "ok"},
      {ZAR_E_VERIFY_UNKNOWN_USER, "unknown user"},
      {ZAR_E_UNKNOWN_USER, "unknown user"},
      {ZAR_E_ACCOUNT_NOT_MAPPED, "not mapped"},
      {ZAR_E_NO_GROUP_MEMBERS, "no members"},
      {ZAR_E_NOBODY_LEFT, "nobody left"},
      {ZAR_E_WRONG_PASSWORD, "wrong password"},
      {ZAR_E_LOCKED_OUT, "locked out"},
      {ZAR_E_SIGNATURE_CANCELLED, "cancelled"},
      {ZAR_E_CANNOT_SIGN, "cannot sign"},
      {ZAR_E_SIGNERS_NOT_SATISFIED, "not satisfied"},
      {S_FALSE, "error 0x00000001"},
      {E_FAIL, "error 0x80004005"},
  };
  for (const auto& c : cases) EXPECT_EQ(SignatureOutcomeText(c.hr), c.text);
}

// One run of a command and what it must show.
struct Case {
  std::string arguments;
  std::string input;    // standard input after the login's line
  std::string answers;  // the --answers file; empty: none given
  int exit_code;
  std::string out;
  std::vector<std::string> err_has;  // pieces standard error must hold
  std::string err_lacks;             // empty: nothing checked
};

class ESigCommandLine : public testing::Test {
 protected:
  std::string Home() const { return folder_.path() + "/home"; }

  // Runs as "_Administrator".
  HostRun Host(const std::string& arguments, const std::string& input = "",
               const std::string& answers = "") {
    std::string global = "--home '" + Home() + "' --password-stdin ";
    if (!answers.empty()) {
      const std::string path = folder_.path() + "/answers";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << answers;
      global += "--answers '" + path + "' ";
    }
    return RunHostBinary(global + arguments, AdminLogin() + input);
  }

  // A command of Edit with what standard input holds after the login's line.
  struct Step {
    std::string command;
    std::string input;
  };

  // Makes the changes as a new data set's "Administrator" does, in one check-out.
  void Edit(const std::vector<Step>& steps) {
    const std::string admin = "--home '" + Home() + "' --user Administrator --password-stdin ";
    ASSERT_EQ(RunHostBinary(admin + "checkout", "\n").exit_code, 0);
    for (const Step& step : steps) {
      const HostRun run = RunHostBinary(admin + step.command, "\n" + step.input);
      ASSERT_EQ(run.exit_code, 0) << step.command << "\n" << run.err;
    }
    ASSERT_EQ(RunHostBinary(admin + "checkin", "\n").exit_code, 0);
  }

  // bob, alice and carol with the passwords Bob1, Alice1 and Carol1; bob and alice are the
  // members of Signers, in that order, carol is in Everyone only.
  static std::vector<Step> Signers() {
    return {{"add-user bob", "Bob1\nBob1\n"},
            {"add-user alice", "Alice1\nAlice1\n"},
            {"add-user carol", "Carol1\nCarol1\n"},
            {"add-group Signers", ""},
            {"join bob Signers", ""},
            {"join alice Signers", ""}};
  }

  // Signers() with the signature settings.
  static std::vector<Step> SignersWith(int status, int level) {
    std::vector<Step> steps = Signers();
    steps.push_back({"set settings ESigStatus " + std::to_string(status), ""});
    steps.push_back({"set settings ESigProperties.ApprovalLevel " + std::to_string(level), ""});
    return steps;
  }

  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      const HostRun run = Host(c.arguments, c.input, c.answers);
      EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << "\n" << run.err;
      EXPECT_EQ(run.out, c.out) << c.arguments << "\n" << run.err;
      for (const std::string& piece : c.err_has) {
        EXPECT_NE(run.err.find(piece), std::string::npos) << c.arguments << "\n" << run.err;
      }
      if (!c.err_lacks.empty()) {
        EXPECT_EQ(run.err.find(c.err_lacks), std::string::npos) << c.arguments << "\n" << run.err;
      }
    }
  }

  host_test::HomeFolder folder_;
};

constexpr char kCancelledLine[] = "Output [Access Control] The electronic signature was cancelled.";

TEST_F(ESigCommandLine, StatusOfANewDataSetAndTheGroupQueries) {
  HostRun run = Host("esig-status");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "status\t0\nlevel\t1\napprovals\t0\n");

  Edit(Signers());
  run = Host("group-guid signers");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string guid = run.out.substr(0, run.out.size() - 1);
  ASSERT_EQ(guid.size(), 38u) << run.out;
  std::string lower = guid;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_NE(lower, guid) << "the GUID is printed in upper case";

  const char kNoSuchGroup[] = "gatrix-host: no such group\n";
  Check({
      {"in-group bob Signers", "", "", 0, "member\n", {}, ""},
      {"in-group carol SIGNERS", "", "", 0, "not a member\n", {}, ""},
      {"in-group bob Nobody", "", "", 1, "", {kNoSuchGroup}, ""},
      {"group-name '" + lower + "'", "", "", 0, "Signers\n", {}, ""},
      {"group-guid Nobody", "", "", 1, "", {kNoSuchGroup}, ""},
      {"group-name '{00000000-0000-0000-0000-000000000001}'", "", "", 1, "", {kNoSuchGroup}, ""},
      {"group-name Signers", "", "", 2, "", {"GUID: \"Signers\""}, ""},
  });
}

TEST_F(ESigCommandLine, VerifyWithAndWithoutComment) {
  Edit(SignersWith(1, 1));
  Check({
      {"esig-verify bob", "Bob1\n", "type 1091\nok\n", 0, "ok\n", {}, "Output ["},
      {"esig-verify bob --comment 'as planned'", "Bob1\n", "type 1091\nok\n", 0,
       "ok\ncomment\tas planned\n", {"[edit] \"as planned\""}, ""},
      {"esig-verify bob --comment old", "Bob1\n", "type 1101 new\ttext\ntype 1091\nok\n", 0,
       "ok\ncomment\tnew\\ttext\n", {}, ""},
      // The warning box takes the answer after the first OK.
      {"esig-verify bob", "bad\n", "type 1091\nok\nok\ncancel\n", 1, "cancelled\n",
       {"MessageBox (warning) [User Verification] The password of user bob is wrong.",
        kCancelledLine},
       ""},
      // The password control takes standard input's line, never the text after its id.
      {"esig-verify bob", "wrong\n", "type 1091 Bob1\nok\nok\ncancel\n", 1, "cancelled\n",
       {"refused: the text after \"type 1091\" is not used", "The password of user bob is wrong"},
       "Bob1"},
      {"esig-verify nobody", "", "", 1, "unknown user\n", {}, ""},
      // Stand-alone, the manager writes no output-pane lines; its dialog still shows.
      {"--standalone esig-verify bob", "", "cancel\n", 1, "cancelled\n",
       {"--- User Verification ---"}, "Output ["},
  });
}

TEST_F(ESigCommandLine, ApproveWithOneSignerAtLevelOne) {
  Edit(SignersWith(1, 1));
  Check({
      {"esig-approve Signers --verifier-comment 'see the plan'", "Alice1\n",
       "select 1104 1\ntype 1091\ntype 1096 all checked\nclick 1107\nok\nok\n", 0,
       "ok\nsigner1\talice\t\tall checked\n",
       {"MessageBox [Verifier Comment] see the plan {OK} -> OK"}, ""},
      {"esig-approve Signers --exclude ALICE --product-type Melcor --project P1", "Bob1\n",
       "type 1091\ntype 1096 fine\nok\n", 0, "ok\nsigner1\tbob\t\tfine\n", {"0:*bob"}, "alice"},
      {"esig-approve Signers", "", "cancel\n", 1, "cancelled\n", {kCancelledLine}, ""},
      {"esig-approve Nobody", "", "", 1, "cannot sign\n",
       {"MessageBox (error) [Electronic Signature Error]"}, "--- Electronic Signature ---"},
      {"esig-approve Signers --product-type Melcor", "", "", 2, "",
       {"--product-type and --project go together"}, ""},
  });
}

// Sign takes signer 1 out of signer 2's list, so its numbers shift: the dialog is printed again
// with the list as it now stands, and an entry picked by its text is the person shown.
TEST_F(ESigCommandLine, TwoSignersPickedByTheShownName) {
  std::vector<Step> steps = SignersWith(1, 2);
  steps.push_back({"join carol Signers", ""});
  Edit(steps);
  Check({
      {"esig-approve Signers Signers", "Alice1\nCarol1\n",
       "select 1104 alice\ntype 1091\ntype 1096 first\nclick 1100\nselect 1106 carol\n"
       "type 1093\ntype 1097 second\nok\n",
       0, "ok\nsigner1\talice\t\tfirst\nsigner2\tcarol\t\tsecond\n",
       {"1: alice  2: carol (disabled)",
        "Electronic Signatures> click 1100\n\n--- Electronic Signatures ---",
        "1106  [drop-down]  0:*bob  1: carol\n"},
       ""},
  });
}

TEST_F(ESigCommandLine, ExternalSignersAreCheckedByTheHostThenJudgedByTheManager) {
  Edit(SignersWith(2, 2));
  const std::string both =
      "esig-external Melcor P1 Signers Everyone --signer1 bob --comment1 'long one' --short1 s1"
      " --signer2 alice --comment2 'long two'";
  Check({
      {both, "Bob1\nAlice1\n", "", 0, "ok\nsigner1\tbob\ts1\tlong one\nsigner2\talice\t\tlong two\n",
       {}, ""},
      {both, "Bob1\nbad\n", "", 1, "", {"gatrix-host: signer 2: wrong password\n"}, ""},
      {"esig-external Melcor P1 Signers --signer1 nobody --comment1 x", "x\n", "", 1, "",
       {"gatrix-host: signer 1: unknown user\n"}, ""},
      // carol's password is right, but she is no member of Signers: signer 1 stays written.
      {"esig-external Melcor P1 Signers Signers --signer1 bob --comment1 one --signer2 carol"
       " --comment2 two",
       "Bob1\nCarol1\n", "", 1, "not satisfied\nsigner1\tbob\t\tone\n", {}, ""},
      {"esig-external Melcor P1 Signers --signer1 bob", "", "", 2, "",
       {"--signer1 NAME and --comment1 LONG are required"}, ""},
      {"esig-external Melcor P1 Signers --signer1 bob --comment1 x --short2 y", "", "", 2, "",
       {"--comment2 and --short2 need --signer2"}, ""},
  });
}

TEST_F(ESigCommandLine, AuthenticationPrompts) {
  Edit(Signers());
  Check({
      // Silent: the first wrong password ends the prompt without a box.
      {"auth-user bob --silent", "bad\n", "type 1111\nok\n", 1, "wrong password\n", {},
       "MessageBox"},
      {"auth-user bob", "bad\nBob1\n", "type 1111\nok\nok\ntype 1111\nok\n", 0, "ok\n",
       {"MessageBox (warning) [Authentication Failed] The password of user bob is wrong."}, ""},
      {"auth-group Signers --exclude ' BOB ,' --caption 'Sign off'", "Alice1\n",
       "type 1111\nok\n", 0, "ok\nsignee\talice\n", {"--- Sign off ---", "0:*alice"}, "bob"},
      {"auth-group Signers --exclude bob,alice", "", "", 1, "nobody left\n", {}, ""},
  });
}

}  // namespace
