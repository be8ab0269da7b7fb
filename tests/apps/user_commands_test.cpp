// The user commands driven in process as gatrix-host runs them: the built extension loaded
// through the home's registry, the host's navigator and inspector, a presenter answering the
// boxes and passwords read as --password-stdin reads them. The default user "Administrator" logs
// in: it holds every right through its group (the built-in administrator edits nothing, as it is
// nobody to the rights check); every command starts and stops the manager, so what one command
// changed is what the next one read back from the saved data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/gatrix-host/manager_session.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "tests/apps/command_fixture.h"

namespace {

using Outcome = CommandOutcome;

// What the users command prints for a new data set, one name per line; the tests append the users
// they add and compare the whole output.
constexpr char kDefaultUsers[] = "Administrator\n_Administrator\nEveryone\n";

class UserCommands : public InProcessCommands {
 protected:
  // `passwords` is the text read as --password-stdin reads it, one password per line with the
  // confirmation as its own line; `user` is who RunAs logs in as.
  Outcome Run(CommandFunction command, std::vector<std::string> args,
              const std::string& passwords = "", const std::string& user = "Administrator") {
    return RunAs(user, command, args, passwords);
  }
  std::string Users() { return Run(RunUsersCommand, {}).out; }
  void CheckOut() {
    const Outcome run = Run(RunCheckOutCommand, {});
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
  // The stored password as the manager's own checks read it (the record's vtable get), read by
  // the holder of the check-out, whose working copy the commands saved into.
  std::u16string PasswordOf(const std::string& name, const std::string& holder = "Administrator") {
    std::u16string password;
    // Returns 1, leaving `password` empty, when the manager offers no IZARGatrix; the bool
    // argument is not used.
    const auto read = [&](IUnknown* manager, bool) {
      ComPtr<IZARGatrix> gatrix;
      if (FAILED(ComQuery(manager, &gatrix))) return 1;
      // Room for 64 user pointers; `count` says how many GetUserList filled, and only those are
      // read.
      std::vector<IZARACUserObj*> users(64, nullptr);
      LONG count = 0;
      gatrix->GetUserList(static_cast<LONG>(users.size()), &count, users.data());
      for (LONG i = 0; i < count; ++i) {
        ComPtr<IZARACUserObj> user;
        // Attached before the name check, so each filled pointer is owned and let go at the end of
        // its own iteration, whether or not the name matches.
        user.Attach(users[static_cast<size_t>(i)]);
        Bstr user_name;
        user->get_Name(user_name.Out());
        // An exact UTF-16 comparison, unlike the commands' own lookups, so callers pass the name
        // as stored; no match leaves the empty string, and the last match wins.
        if (user_name.View() != Utf8ToUtf16(name)) continue;
        Bstr text;
        user->get_Password(text.Out());
        password = std::u16string(text.View());
      }
      return 0;
    };
    // The command ignores its arguments and runs `read` under the holder's login; its exit code is
    // dropped, so only `password` carries the result out.
    RunAs(holder, [&](const HostOptions& options, const std::vector<std::string>&) {
      return RunWithManager(options, read);
    }, {});
    return password;
  }
};

// One user through add, edit, rights, rename and delete. Each step is checked by a later command
// that reads back the saved data set.
TEST_F(UserCommands, EditsGoThroughTheNavigatorAndInspectorAndAreSaved) {
  EXPECT_EQ(Users(), kDefaultUsers);
  CheckOut();
  // Password and confirmation on two lines, as add-user reads them.
  Outcome run = Run(RunAddUserCommand, {"alice"}, "Secret1\nSecret1\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "alice\n");
  EXPECT_EQ(PasswordOf("alice"), u"Secret1");

  // "ALICE" finds "alice": the user name is matched without case, and the property name "fullname"
  // is too. The tab in the value shows as \t below.
  run = Run(RunSetUserCommand, {"ALICE", "fullname", "Alice\tA."});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunShowUserCommand, {"alice"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Name\talice\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FullName\tAlice\\tA.\n"), std::string::npos) << run.out;
  // Hidden rows are left out, the password with them.
  EXPECT_EQ(run.out.find("Password\t"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Secret1"), std::string::npos) << run.out;

  // A new user is in the everyone group only; joining the administrators grants their rights.
  run = Run(RunPermsCommand, {"alice", "Melcor"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // -1 grants a right and 0 withholds it. This is alice's EditGatrix on Melcor, held only through
  // her groups.
  EXPECT_NE(run.out.find("EditGatrix\t0\n"), std::string::npos) << run.out;
  // The group name is matched without case, as "Administrators" is below.
  run = Run(RunJoinCommand, {"alice", "administrators"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunPermsCommand, {"alice", "Melcor"});
  EXPECT_NE(run.out.find("EditGatrix\t-1\n"), std::string::npos) << run.out;
  run = Run(RunLeaveCommand, {"alice", "Administrators"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunPermsCommand, {"alice", "Melcor"});
  EXPECT_NE(run.out.find("EditGatrix\t0\n"), std::string::npos) << run.out;

  run = Run(RunRenameUserCommand, {"alice", "ally"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "ally\n");
  // A rename keeps the stored password.
  EXPECT_EQ(PasswordOf("ally"), u"Secret1");

  // The answer is queued before delete-user, whose confirmation box takes it as OK.
  presenter_.AnswerBox(IDOK);
  run = Run(RunDeleteUserCommand, {"Ally"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Users(), kDefaultUsers);

  // The user's creation, joining, leaving and deletion were audited; the password never.
  const std::string audit = Run(RunAuditCommand, {}).out;
  // Both the old and the new name turn up in the audit.
  EXPECT_NE(audit.find("alice"), std::string::npos) << audit;
  EXPECT_NE(audit.find("ally"), std::string::npos) << audit;
  EXPECT_EQ(audit.find("Secret1"), std::string::npos) << audit;
}

// Each refusal must leave the data set as it was: after all the cases only alice has been added.
TEST_F(UserCommands, RefusalsChangeNothingAndSayWhy) {
  CheckOut();
  ASSERT_EQ(Run(RunAddUserCommand, {"alice"}, "Secret1\nSecret1\n").exit_code, 0);
  // Gives RunAs the password to log alice in with, needed when she checks out below.
  login_passwords_["alice"] = "Secret1";
  const struct {
    CommandFunction command;
    std::vector<std::string> args;
    std::string passwords;
    int exit_code;
    const char* err;
  } cases[] = {
      {RunAddUserCommand, {"bob"}, "Secret1\nSecret2\n", 1, "differ; no user was made"},
      {RunAddUserCommand, {"bob"}, "Secret1\n", 1, "the password and its confirmation are needed"},
      // Made, then refused its password: deleted again.
      {RunAddUserCommand, {"bob"}, std::string(128, 'x') + "\n" + std::string(128, 'x') + "\n", 1,
       "the password of \"bob\" was not set (the new password is longer than the dialog takes"
       " (127 characters)); the user was deleted again"},
      {RunShowUserCommand, {"_administrator"}, "", 1, "built-in administrator"},
      {RunSetUserCommand, {"_Administrator", "FullName", "x"}, "", 1, "built-in administrator"},
      {RunRenameUserCommand, {"_Administrator", "x"}, "", 1, "built-in administrator"},
      {RunDeleteUserCommand, {"_Administrator"}, "", 1, "built-in administrator"},
      {RunJoinCommand, {"_Administrator", "Everyone"}, "", 1, "built-in administrator"},
      {RunLeaveCommand, {"_Administrator", "Administrators"}, "", 1, "built-in administrator"},
      {RunShowUserCommand, {"nobody"}, "", 1, "no user named \"nobody\""},
      {RunSetUserCommand, {"alice", "password", "x"}, "", 2, "never given on the command line"},
      {RunSetUserCommand, {"alice", "Colour", "red"}, "", 2, "no property \"Colour\""},
      {RunRenameUserCommand, {"alice", "EVERYONE"}, "", 1,
       "the name \"EVERYONE\" was refused (the user keeps the name \"alice\"): A user named"
       " \"EVERYONE\" already exists."},
      {RunRenameUserCommand, {"Everyone", "All"}, "", 1,
       "rename user is not available for \"Everyone\": \"Everyone\" is a built-in user"},
      {RunDeleteUserCommand, {"Administrator"}, "", 1,
       "\"Administrator\" is a built-in user, never renamed or deleted"},
      {RunJoinCommand, {"alice", "Nowhere"}, "", 1, "no group named \"Nowhere\""},
      {RunJoinCommand, {"alice", "everyone"}, "", 1, "is a member of \"everyone\" already"},
      {RunLeaveCommand, {"alice", "Administrators"}, "", 1, "is no member of"},
      // Nobody leaves the everyone group.
      {RunLeaveCommand, {"alice", "Everyone"}, "", 1,
       "\"Everyone\" is the everyone group, which nobody leaves"},
  };
  // The cases run in order on the same checked-out data set. Exit code 1 is a refusal and 2 is bad
  // usage, such as a property no command line may set. Neither prints anything on standard output.
  for (const auto& c : cases) {
    const Outcome run = Run(c.command, c.args, c.passwords);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.err << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.err;
  }
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "alice\n");

  // A refused name takes the new user back before it gets a password.
  Outcome run = Run(RunAddUserCommand, {"two words"}, "Secret1\nSecret1\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "gatrix-host: the name \"two words\" was refused: A user name may contain only"
                     " the letters A to Z, the digits 0 to 9 and the underscore.\n");
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "alice\n");

  // A cancelled confirmation deletes nothing; a logged-in user cannot delete itself.
  presenter_.AnswerBox(IDCANCEL);
  // Answered Cancel, so alice stays.
  run = Run(RunDeleteUserCommand, {"alice"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("\"alice\" was not deleted"), std::string::npos) << run.err;
  // alice needs the administrators' rights to check out and delete. Administrator checks in first
  // so that alice can take the check-out.
  ASSERT_EQ(Run(RunJoinCommand, {"alice", "Administrators"}).exit_code, 0);
  ASSERT_EQ(Run(RunCheckInCommand, {}).exit_code, 0);
  ASSERT_EQ(Run(RunCheckOutCommand, {}, "", "alice").exit_code, 0);
  presenter_.AnswerBox(IDOK);
  // The box is answered OK, yet alice, who is logged in, is not deleted.
  run = Run(RunDeleteUserCommand, {"alice"}, "", "alice");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "alice\n");
}

// EditGatrix alone lets alice check out, but adding a user needs ChangeAllPasswords as well.
TEST_F(UserCommands, AddUserNeedsTheRightToSetOtherUsersPasswords) {
  CheckOut();
  ASSERT_EQ(Run(RunAddGroupCommand, {"Editors"}).exit_code, 0);
  ASSERT_EQ(Run(RunSetPermsCommand, {"Editors", "Melcor", "EditGatrix", "-1"}).exit_code, 0);
  ASSERT_EQ(Run(RunAddUserCommand, {"alice"}, "Secret1\nSecret1\n").exit_code, 0);
  ASSERT_EQ(Run(RunJoinCommand, {"alice", "Editors"}).exit_code, 0);
  // Checking in hands the data set on, so that alice can check it out at 442.
  ASSERT_EQ(Run(RunCheckInCommand, {}).exit_code, 0);
  login_passwords_["alice"] = "Secret1";

  ASSERT_EQ(Run(RunCheckOutCommand, {}, "", "alice").exit_code, 0);
  Outcome run = Run(RunAddUserCommand, {"carl"}, "Secret2\nSecret2\n", "alice");
  EXPECT_EQ(run.exit_code, 1);
  // The refusal comes before the user is made: the list is unchanged and the audit holds no
  // "carl".
  EXPECT_EQ(run.err, "gatrix-host: you may not set carl's password\n");
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "alice\n");
  EXPECT_EQ(Run(RunAuditCommand, {}).out.find("carl"), std::string::npos);

  // The right alone makes the difference.
  ASSERT_EQ(Run(RunSetPermsCommand, {"Editors", "Melcor", "ChangeAllPasswords", "-1"}, "", "alice")
                .exit_code,
            0);
  // The same command, now that alice's group holds ChangeAllPasswords, succeeds.
  run = Run(RunAddUserCommand, {"carl"}, "Secret2\nSecret2\n", "alice");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Read as alice, who holds the check-out and whose working copy now has carl.
  EXPECT_EQ(PasswordOf("carl", "alice"), u"Secret2");
}

// After the check-in, every edit is refused with exit code 1.
TEST_F(UserCommands, EditsNeedTheCheckOut) {
  CheckOut();
  ASSERT_EQ(Run(RunAddUserCommand, {"alice"}, "Secret1\nSecret1\n").exit_code, 0);
  ASSERT_EQ(Run(RunJoinCommand, {"alice", "Administrators"}).exit_code, 0);
  ASSERT_EQ(Run(RunCheckInCommand, {}).exit_code, 0);
  const struct {
    CommandFunction command;
    std::vector<std::string> args;
  } edits[] = {
      {RunAddUserCommand, {"bob"}},
      {RunRenameUserCommand, {"alice", "ally"}},
      {RunDeleteUserCommand, {"alice"}},
      {RunLeaveCommand, {"alice", "Administrators"}},
      {RunSetUserCommand, {"alice", "FullName", "x"}},
  };
  for (const auto& edit : edits) {
    // The passwords are supplied, so add-user fails for lack of the check-out and not for lack of
    // a password.
    const Outcome run = Run(edit.command, edit.args, "Secret1\nSecret1\n");
    EXPECT_EQ(run.exit_code, 1) << edit.args[0] << "\n" << run.err;
  }
  EXPECT_EQ(Users(), std::string(kDefaultUsers) + "alice\n");
  // alice is still in Administrators, so the refused leave changed nothing.
  const Outcome run = Run(RunPermsCommand, {"alice", "Melcor"});
  EXPECT_NE(run.out.find("EditGatrix\t-1\n"), std::string::npos) << run.out;
}

}  // namespace
