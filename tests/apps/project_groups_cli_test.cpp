// The data-set groups of a host project at the command line: assigned and removed through the
// project's Groups node under the project's check-out, the rights they give, as the manager's own
// project query answers them, and their XML files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <string>

#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/perms_output.h"
#include "host/gdx_projects.h"
#include "host/store_project.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/utf.h"
#include "platform/xml/xml_document.h"
#include "tests/apps/command_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/host_steps.h"

namespace {

// The manager's answer for a user in a project, printed as project-perms prints its own.
int PermsFromProject(const HostOptions& options, const CommandArgs& args) {
  const std::optional<PermArea> area = FindPermArea("test", args.at(2));
  if (!area) return kExitUsage;
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    ComPtr<IZARGatrix> gatrix;
    if (FAILED(ComQuery(manager, &gatrix))) return kExitFailed;
    GUID iid = area->iid;
    ComPtr<IUnknown> set;
    const HRESULT hr =
        gatrix->GetPermsFromProject(BstrFromUtf8(args.at(1)).Get(), BstrFromUtf8(args.at(0)).Get(),
                                    nullptr, &iid, set.GetAddressOf());
    return PrintPermissionQuery("test", hr, set.Get());
  });
}

// Commits `bytes` as the project's groups stream behind the host's back, as a damaged store
// would hold them.
void CommitGroupsStream(const std::string& home, const std::string& key,
                        const std::vector<uint8_t>& bytes) {
  ComPtr<GdxLocal> local = host_test::MakeLocal(home, "repair", "elsewhere");
  ProjectStore& store = local->store();
  std::vector<StoredStream> streams;
  int64_t version = 0, base = 0;
  ASSERT_EQ(store.OpenDocument(kProjectsFolder, key, true, &streams, &version), S_OK);
  ASSERT_EQ(store.CreateDocument(kProjectsFolder, key, false, &base), S_OK);
  ASSERT_EQ(store.CommitDocument(kProjectsFolder, key, base,
                                 {{kProjectGroupsStream, bytes}}, &version),
            S_OK);
  ASSERT_EQ(store.CheckIn(kProjectsFolder, key, false, true), S_OK);
  local->Shutdown();
}

class ProjectPermsTest : public InProcessCommands {};

TEST_F(ProjectPermsTest, TheManagersProjectQueryAgreesWithProjectPerms) {
  AddUsers({{"bob", "Bob1"}});
  ASSERT_EQ(RunAs("Administrator", RunAddProjectCommand, {"P1", "Plant one"}).exit_code, 0);
  const auto expect_agreement = [&](const std::string& user, bool some) {
    const CommandOutcome project = RunAs(user, RunProjectPermsCommand, {"P1", user, "Melcor"});
    const CommandOutcome manager = RunAs(user, PermsFromProject, {"P1", user, "Melcor"});
    ASSERT_EQ(project.exit_code, 0) << project.err;
    EXPECT_EQ(project.out, manager.out) << user;
    EXPECT_EQ(project.out == "no permissions\n", !some) << user << "\n" << project.out;
  };
  // Without the project's item: the administrators group alone.
  expect_agreement("Administrator", true);
  expect_agreement("bob", false);
  const CommandOutcome assign = RunAs("Administrator", RunAssignCommand, {"P1", "Everyone"});
  ASSERT_EQ(assign.exit_code, 0) << assign.err;
  expect_agreement("bob", true);

  // A damaged groups stream gives nobody rights: the manager finds none, the host refuses to
  // open the project.
  CommitGroupsStream(options_.home, "P1", {1, 0, 2, 0, 0, 0, 1, 2, 3});
  EXPECT_EQ(RunAs("bob", PermsFromProject, {"P1", "bob", "Melcor"}).out, "no permissions\n");
  const CommandOutcome damaged = RunAs("bob", RunProjectPermsCommand, {"P1", "bob", "Melcor"});
  EXPECT_EQ(damaged.exit_code, 1);
  EXPECT_NE(damaged.err.find("cannot be loaded"), std::string::npos) << damaged.err;
}

TEST(ProjectGroupsCommandLine, GroupsAreAssignedAndRemovedUnderTheProjectsCheckOut) {
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + home + "' --password-stdin " + arguments,
                         LoginLineFor(arguments, {{"bob", "Bob1"}}));
  };
  ASSERT_TRUE(AddUserAtCommandLine(home, "bob", "Bob1"));
  ASSERT_EQ(host("--user Administrator add-project P1 'Plant one'").exit_code, 0);
  const std::initializer_list<HostStep> steps = {
      // A new project lists the administrators group, as its Groups node starts with it.
      {"--user bob project-groups p1", 0, "Administrators\n", ""},
      {"--user Administrator project-groups P9", 1, "", "no project has the key P9"},
      {"--user Administrator assign P1 everyone", 0, "", ""},
      {"--user bob project-groups P1", 0, "Administrators\nEveryone\n", ""},
      {"--user Administrator assign P1 Everyone", 1, "", "\"Everyone\" is assigned"},
      {"--user Administrator assign P1 Nobody", 1, "", "no group named \"Nobody\""},
      // bob may not edit the project list, and the administrators group stays.
      {"--user bob unassign P1 Everyone", 1, "",
       "unassign is not available for removing \"Everyone\": bob does not hold the right \"Edit"
       " Project List\" (Melcor)"},
      {"--user Administrator unassign P1 Administrators", 1, "",
       "the administrators group stays assigned to the project"},
      {"--user Administrator unassign P1 Everyone", 0, "", ""},
      {"--user Administrator unassign P1 Everyone", 1, "", "\"Everyone\" is not assigned"},
      {"--user bob assign P1 Everyone", 1, "",
       "assign is not available for the menu item \"Everyone\": bob does not hold the right"},
      {"--user bob project-groups P1", 0, "Administrators\n", ""},
  };
  RunHostSteps(host, steps);

  // Every change checked the project in again; one held elsewhere refuses the change and
  // stays with its holder.
  ComPtr<GdxLocal> carol = host_test::MakeLocal(home, "carol", "m2");
  StoreItemRecord item;
  ASSERT_EQ(carol->store().FindItem(kProjectsFolder, "P1", &item), S_OK);
  EXPECT_FALSE(item.holder_user);
  std::vector<StoredStream> streams;
  int64_t version = 0;
  ASSERT_EQ(carol->store().OpenDocument(kProjectsFolder, "P1", true, &streams, &version), S_OK);
  const HostRun refused = host("--user Administrator assign P1 Everyone");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("gatrix-host: assign: refused: the project P1 is checked out by carol"
                             " on m2\n"),
            std::string::npos)
      << refused.err;
  ASSERT_EQ(carol->store().FindItem(kProjectsFolder, "P1", &item), S_OK);
  EXPECT_EQ(item.holder_user, "carol");
  EXPECT_EQ(host("--user bob project-groups P1").out, "Administrators\n") << "reading is free";
  carol->Shutdown();
}

TEST(ProjectGroupsCommandLine, GroupsTravelAsXmlFiles) {
  ComPtr<IUnknown> probe;
  if (CreateXmlDocument(probe.GetAddressOf()) == E_NOTIMPL) GTEST_SKIP() << "no XML support";
  probe.Reset();
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + home + "' --user Administrator --password-stdin " +
                             arguments,
                         "\n");
  };
  for (const char* setup : {"add-project P1 'Plant one'", "add-project P2 'Plant two'",
                            "assign P1 Everyone"}) {
    ASSERT_EQ(host(setup).exit_code, 0) << setup;
  }
  const std::string file = folder.path() + "/p1.xml";
  const HostRun exported = host("export-project-groups P1 '" + file + "'");
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  const HostRun imported = host("import-project-groups P2 '" + file + "'");
  EXPECT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_EQ(imported.out, "Administrators\nEveryone\n");
  EXPECT_EQ(host("project-groups P2").out, "Administrators\nEveryone\n") << "committed";

  // Outside files are refused before the project is opened: no regular file, too large.
  std::filesystem::create_directory(folder.path() + "/dir");
  std::filesystem::resize_file(file, kXmlMaxDocumentBytes + 1);
  const std::pair<std::string, const char*> unfit[] = {
      {folder.path() + "/dir", "is not a regular file"}, {file, "more than"}};
  for (const auto& [bad, why] : unfit) {
    const HostRun refused = host("import-project-groups P2 '" + bad + "'");
    EXPECT_EQ(refused.exit_code, 1) << bad;
    EXPECT_NE(refused.err.find(why), std::string::npos) << refused.err;
  }
  EXPECT_EQ(host("export-project-groups P1 '" + folder.path() + "/dir'").exit_code, 1);
}

}  // namespace
