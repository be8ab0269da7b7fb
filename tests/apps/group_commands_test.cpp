// The group commands driven in process as gatrix-host runs them: the built extension loaded
// through the home's registry, the host's navigator and inspector, a presenter answering the
// boxes. A Users-node double makes alice a member of the administrators group, so that her edits
// pass the rights check; bob is in no group. Every command starts and stops the manager, so what
// one command changed is what the next one read back from the saved data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"
#include "tests/apps/command_fixture.h"
#include "tests/support/users_node_double.h"

namespace {

using Outcome = CommandOutcome;

class GroupCommands : public InProcessCommands {
 protected:
  void SetUp() override {
    InProcessCommands::SetUp();
    // Made while the real Users nodes answer, so that "Administrator" may make them.
    AddUsers({{"alice", "Alice1"}, {"bob", "Bob1"}});
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory::Create(&UsersNodeDouble::CreateInstance, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    ASSERT_EQ(RegisterClassFactory(CLSID_ZARACUserListShadow, factory.Get(), nullptr), S_OK);
    UsersNodeDouble::members = {{u"Administrators", {u"alice"}}};
  }
  void TearDown() override {
    RevokeClassFactory(CLSID_ZARACUserListShadow);
    UsersNodeDouble::members.clear();
    InProcessCommands::TearDown();
  }

  Outcome Run(CommandFunction command, std::vector<std::string> args,
              const std::string& user = "alice") {
    return RunAs(user, command, args);
  }
  std::string Groups() { return Run(RunGroupsCommand, {}).out; }
  void CheckOut(const std::string& user = "alice") {
    const Outcome run = Run(RunCheckOutCommand, {}, user);
    ASSERT_EQ(run.exit_code, 0) << run.err;
  }
};

TEST_F(GroupCommands, EditsGoThroughTheNavigatorAndInspectorAndAreSaved) {
  CheckOut();
  Outcome run = Run(RunAddGroupCommand, {"Operators"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(Groups(), "Administrators\nEveryone\nOperators\n");

  run = Run(RunRenameGroupCommand, {"operators", "Ops"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunSetGroupCommand, {"OPS", "description", "night\tshift"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunShowGroupCommand, {"Ops"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Name\tOps\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Description\tnight\\tshift\n"), std::string::npos) << run.out;

  run = Run(RunSetPermsCommand, {"Ops", "melcor", "EditGatrix", "-1"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunShowPermsCommand, {"Ops", "Melcor"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("EditGatrix\t-1\n"), std::string::npos) << run.out;

  presenter_.AnswerBox(IDOK, "Do you want to delete this group?");
  run = Run(RunDeleteGroupCommand, {"Ops"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Groups(), "Administrators\nEveryone\n");

  // The group's creation and deletion were audited under its names.
  const std::string audit = Run(RunAuditCommand, {}).out;
  EXPECT_NE(audit.find("Operators"), std::string::npos) << audit;
  EXPECT_NE(audit.find("Ops"), std::string::npos) << audit;
}

TEST_F(GroupCommands, RefusedNamesAndCancelledDeletesChangeNothing) {
  CheckOut();
  // A refused name takes the new group back.
  Outcome run = Run(RunAddGroupCommand, {"two words"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "gatrix-host: the name \"two words\" was refused: A group name may contain"
                     " only the letters A to Z, the digits 0 to 9 and the underscore.\n");
  run = Run(RunAddGroupCommand, {"everyone"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("A group named \"everyone\" already exists."), std::string::npos)
      << run.err;
  EXPECT_EQ(Groups(), "Administrators\nEveryone\n");

  // Its own name counts: "OPS" is no new name for "Ops".
  ASSERT_EQ(Run(RunAddGroupCommand, {"Ops"}).exit_code, 0);
  run = Run(RunRenameGroupCommand, {"Ops", "OPS"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("the group keeps the name \"Ops\""), std::string::npos) << run.err;
  // The built-in groups are never renamed or deleted.
  EXPECT_EQ(Run(RunRenameGroupCommand, {"Administrators", "Admins"}).exit_code, 1);
  EXPECT_EQ(Run(RunDeleteGroupCommand, {"Everyone"}).exit_code, 1);

  presenter_.AnswerBox(IDCANCEL, "Do you want to delete this group?");
  run = Run(RunDeleteGroupCommand, {"Ops"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("\"Ops\" was not deleted"), std::string::npos) << run.err;
  EXPECT_EQ(Groups(), "Administrators\nEveryone\nOps\n");
}

TEST_F(GroupCommands, EditsNeedTheCheckOutAndTheRightToEdit) {
  const struct {
    CommandFunction command;
    std::vector<std::string> args;
    bool needs_right;  // the group record itself asks only for the check-out
  } edits[] = {
      {RunAddGroupCommand, {"Operators"}, true},
      {RunRenameGroupCommand, {"Group1", "Renamed"}, true},
      {RunDeleteGroupCommand, {"Group1"}, true},
      {RunSetPermsCommand, {"Everyone", "Melcor", "EditGatrix", "-1"}, true},
      {RunSetGroupCommand, {"Everyone", "Description", "x"}, false},
  };
  CheckOut();
  ASSERT_EQ(Run(RunAddGroupCommand, {"Group1"}).exit_code, 0);
  ASSERT_EQ(Run(RunCheckInCommand, {}).exit_code, 0);
  // Nobody holds the data set: alice's right does not help.
  for (const auto& edit : edits) {
    const Outcome run = Run(edit.command, edit.args);
    EXPECT_EQ(run.exit_code, 1) << edit.args[0] << "\n" << run.err;
  }
  // bob holds it (taken at the store: the menu offers no check-out without the right), but is
  // in no group.
  ASSERT_EQ(host_test::TakeCheckOutInStore(options_.home, "bob"), S_OK);
  for (const auto& edit : edits) {
    const Outcome run = Run(edit.command, edit.args, "bob");
    EXPECT_EQ(run.exit_code, edit.needs_right ? 1 : 0) << edit.args[0] << "\n" << run.err;
  }
  EXPECT_EQ(Groups(), "Administrators\nEveryone\nGroup1\n");
}

TEST_F(GroupCommands, PermissionsAreTheUnionOfTheUsersGroups) {
  Outcome run = Run(RunPermsCommand, {"ALICE", "Melcor"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("EditGatrix\t-1\n"), std::string::npos) << run.out;
  run = Run(RunPermsCommand, {"bob", "Melcor"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "no permissions\n");
}

TEST_F(GroupCommands, NamesAreCheckedBeforeAnythingChanges) {
  CheckOut();
  const struct {
    CommandFunction command;
    std::vector<std::string> args;
    int exit_code;
    const char* err;
  } cases[] = {
      {RunShowPermsCommand, {"Everyone", "Nowhere"}, 2, "no product area \"Nowhere\""},
      {RunPermsCommand, {"alice", "Nowhere"}, 2, "no product area \"Nowhere\""},
      // Sentar is not installed on this machine, so no node shows its set.
      {RunShowPermsCommand, {"Everyone", "sentar"}, 1, "Sentar is not installed here"},
      {RunSetPermsCommand, {"Everyone", "Sentar", "x", "1"}, 1, "Sentar is not installed here"},
      {RunShowGroupCommand, {"Nobody"}, 1, "no group named \"Nobody\""},
      {RunSetGroupCommand, {"Everyone", "Colour", "red"}, 2, "no property \"Colour\""},
      {RunSetPermsCommand, {"Everyone", "Melcor", "EditGatrix", "maybe"}, 2,
       "\"maybe\" is not a value of EditGatrix"},
      {RunSetPermsCommand, {"Everyone", "Melcor", "DestroyProject", "-1"}, 1, "is hidden"},
  };
  for (const auto& c : cases) {
    const Outcome run = Run(c.command, c.args);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.err;
  }
}

}  // namespace
