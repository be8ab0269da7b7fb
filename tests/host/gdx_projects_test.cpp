// The host's projects: kept in the store and shared by its processes, their workstation groups
// handed out as the manager's own group objects, and the store schema that holds them, brought
// from the earlier version in one transaction.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "host/gdx_projects.h"
#include "host/store_project.h"
#include "hostapi/gdx_projects.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "tests/host/store_fixture.h"
#include "tests/support/manager_stubs.h"
#include "tests/support/workstn_group_stubs.h"

namespace host_test {
namespace {

// GUIDs that differ only in their first field, so that Guid(3) and Guid(1) are distinct and easy
// to order.
GUID Guid(uint32_t n) { return GUID{n, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}; }

// A workstation group whose only identity is guid. IsEqualGUID answers S_OK on a match and S_FALSE
// otherwise.
class GroupStub
    : public ComObject<GroupStub, ZARACWorkstnGroupStubs, IZARGUIDIdentification> {
 public:
  GUID guid{};
  HRESULT IsEqualGUID(GUID* other) override { return *other == guid ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* out) override {
    *out = guid;
    return S_OK;
  }
};

// A manager whose workstation list holds the groups a test gives it.
class ManagerStub
    : public ComObject<ManagerStub, ZARGatrix6Stubs, Also<ZARGatrix6Stubs, IZARGatrix4>> {
 public:
  // Handed out in this order by GetWorkstnGroupList.
  std::vector<ComPtr<GroupStub>> groups;
  // The size is written before the capacity check, so a caller with too small an array still
  // learns how many there are. For example, 3 groups and max_size 2 give actual_size 3 and
  // ZAR_E_ARRAY_FULL, with nothing written. Otherwise each entry carries its own added reference
  // (a ComPtr copy, then Detach), which the caller must release.
  HRESULT GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                              IZARACWorkstnGroup** out) override {
    *actual_size = static_cast<LONG>(groups.size());
    if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
    for (size_t i = 0; i < groups.size(); ++i) {
      out[i] = static_cast<IZARACWorkstnGroup*>(ComPtr(groups[i]).Detach());
    }
    return S_OK;
  }
};

// Lists the projects as "key=name" in the order ListProjects returns them. A failed listing shows
// up as a test failure and an empty or partial list.
std::vector<std::string> Keys(GdxProjects& projects) {
  std::vector<HostProject> listed;
  EXPECT_EQ(projects.ListProjects(&listed), S_OK);
  std::vector<std::string> keys;
  for (const HostProject& p : listed) keys.push_back(p.key + "=" + p.name);
  return keys;
}

// Keys are compared without case: "p1" collides with "P1" and gives STG_E_FILEALREADYEXISTS. An
// empty key is E_INVALIDARG. The list is ordered by key, so P1 comes before P2 even though it was
// added second.
TEST(GdxProjectsTest, ProjectsAndTheirGroupsAreKeptInTheStoreForEveryProcess) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  GdxProjects& projects = alice->projects();
  EXPECT_EQ(projects.AddProject({"P2", "Plant two"}), S_OK);
  EXPECT_EQ(projects.AddProject({"P1", "Plant one"}), S_OK);
  EXPECT_EQ(projects.AddProject({"p1", "again"}), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(projects.AddProject({"", "no key"}), E_INVALIDARG);
  EXPECT_EQ(Keys(projects), (std::vector<std::string>{"P1=Plant one", "P2=Plant two"}));

  // Duplicates are dropped and the first occurrence of each keeps its place, so 3,1,3,2 is read
  // back as 3,1,2. Writing to a project that does not exist is S_FALSE, not an error.
  EXPECT_EQ(projects.WriteWorkstationGroups("p1", {Guid(3), Guid(1), Guid(3), Guid(2)}), S_OK);
  EXPECT_EQ(projects.WriteWorkstationGroups("P9", {Guid(1)}), S_FALSE);

  // A second, read-only host on the same home sees the first host's writes, and its own attempt to
  // add a project is refused with STG_E_ACCESSDENIED.
  ComPtr<GdxLocal> bob = MakeLocal(home.path(), "bob", "m2", 2000, /*read_only=*/true);
  std::vector<GUID> groups;
  EXPECT_EQ(bob->projects().ReadWorkstationGroups("P1", &groups), S_OK);
  EXPECT_EQ(groups, (std::vector<GUID>{Guid(3), Guid(1), Guid(2)})) << "order kept, twice once";
  // A project with no groups gives S_OK and an empty list, while a missing project gives S_FALSE,
  // so the two cases can be told apart.
  EXPECT_EQ(bob->projects().ReadWorkstationGroups("P2", &groups), S_OK);
  EXPECT_TRUE(groups.empty());
  EXPECT_EQ(bob->projects().ReadWorkstationGroups("P9", &groups), S_FALSE);
  HostProject found;
  EXPECT_EQ(bob->projects().FindProject("p2", &found), S_OK);
  EXPECT_EQ(found.name, "Plant two");
  EXPECT_EQ(bob->projects().AddProject({"P3", "read-only"}), STG_E_ACCESSDENIED);

  // Writing an empty list clears the project's groups for every reader.
  EXPECT_EQ(projects.WriteWorkstationGroups("P1", {}), S_OK);
  EXPECT_EQ(bob->projects().ReadWorkstationGroups("P1", &groups), S_OK);
  EXPECT_TRUE(groups.empty());
}

// The stored order is 2, 9, 1 and the manager holds 1, 2, 3. The result follows the stored order,
// and Guid(9), which matches no manager group, comes back as a null entry.
TEST(GdxProjectsTest, AProjectHandsOutTheManagersGroupsInItsOrderAMissingOneAsAnEmptyEntry) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(local->projects().AddProject({"P1", "Plant one"}), S_OK);
  ASSERT_EQ(local->projects().WriteWorkstationGroups("P1", {Guid(2), Guid(9), Guid(1)}), S_OK);

  ComPtr<IUnknown> found;
  ComPtr<IGdxProjects> projects;
  ASSERT_EQ(local->FindGdxExtension(CLSID_GdxProjects, found.GetAddressOf()), S_OK);
  ASSERT_EQ(ComQuery(found.Get(), &projects), S_OK);
  ComPtr<IUnknown> project;
  // An unknown key gives E_FAIL and a null project. The lower-case "p1" finds P1, and a null name
  // is accepted.
  EXPECT_EQ(projects->GetProject(BstrFromUtf8("P9").Get(), nullptr, project.GetAddressOf()),
            E_FAIL);
  EXPECT_FALSE(project);
  ASSERT_EQ(projects->GetProject(BstrFromUtf8("p1").Get(), nullptr, project.GetAddressOf()),
            S_OK);
  ComPtr<IGdxProjectWorkstations> workstations;
  ASSERT_EQ(ComQuery(project.Get(), &workstations), S_OK);
  IUnknown* groups[4] = {};
  LONG count = -1;
  // Until a manager has been added, the groups cannot be resolved and the call fails.
  EXPECT_EQ(workstations->GetWorkstationGroups(nullptr, nullptr, 4, &count, groups), E_FAIL)
      << "no manager to ask";

  ComPtr<ManagerStub> manager;
  ASSERT_EQ(ManagerStub::CreateObject(&manager), S_OK);
  for (uint32_t n : {1u, 2u, 3u}) {
    ComPtr<GroupStub> group;
    ASSERT_EQ(GroupStub::CreateObject(&group), S_OK);
    group->guid = Guid(n);
    manager->groups.push_back(group);
  }
  // Adding the stub under CLSID_ZARGatrix makes it the manager that the project asks.
  ASSERT_EQ(local->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix4*>(manager.Get())), S_OK);
  // Three groups are stored but the array holds 2. The call gives ZAR_E_ARRAY_FULL, the count is
  // the number of stored groups (3, not the 2 found), and no entry is written.
  EXPECT_EQ(workstations->GetWorkstationGroups(nullptr, nullptr, 2, &count, groups),
            ZAR_E_ARRAY_FULL);
  EXPECT_EQ(count, 3) << "a deleted group still counts";
  EXPECT_EQ(groups[0], nullptr);
  ASSERT_EQ(workstations->GetWorkstationGroups(nullptr, nullptr, 4, &count, groups), S_OK);
  ASSERT_EQ(count, 3);
  // manager->groups[1] holds Guid(2), the first stored group, and manager->groups[0] holds
  // Guid(1), the last.
  EXPECT_EQ(groups[0], static_cast<IZARACWorkstnGroup*>(manager->groups[1].Get()));
  EXPECT_EQ(groups[1], nullptr) << "Guid(9) names no group";
  EXPECT_EQ(groups[2], static_cast<IZARACWorkstnGroup*>(manager->groups[0].Get()));
  // Each non-null entry carries a reference that belongs to the caller.
  for (LONG i = 0; i < count; ++i) {
    if (groups[i] != nullptr) groups[i]->Release();
  }

  // A project whose every group is gone still tells its count.
  manager->groups.clear();
  // Even with no matching groups the call succeeds, the count stays 3 and all three entries are
  // null.
  ASSERT_EQ(workstations->GetWorkstationGroups(nullptr, nullptr, 4, &count, groups), S_OK);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::count(groups, groups + 3, nullptr), 3);
  local->Shutdown();
}

// The manager holds 1100 groups and the project's group is the last of them, so the search must
// reach past the size of array an outside caller would pass. The results come in the order asked,
// not the manager's order.
TEST(GdxProjectsTest, AProjectsGroupsAreFoundAmongAllTheManagersGroups) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ComPtr<ManagerStub> manager;
  ASSERT_EQ(ManagerStub::CreateObject(&manager), S_OK);
  // More than an outside caller's array holds; the project's group is the last one.
  constexpr uint32_t kGroups = 1100;
  for (uint32_t n = 1; n <= kGroups; ++n) {
    ComPtr<GroupStub> group;
    ASSERT_EQ(GroupStub::CreateObject(&group), S_OK);
    group->guid = Guid(n);
    manager->groups.push_back(group);
  }
  ASSERT_EQ(local->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix4*>(manager.Get())), S_OK);
  ASSERT_EQ(local->projects().AddProject({"P1", "Plant one"}), S_OK);
  ASSERT_EQ(local->projects().WriteWorkstationGroups("P1", {Guid(kGroups)}), S_OK);
  std::vector<ComPtr<IUnknown>> found;
  ASSERT_EQ(local->projects().ManagerWorkstationGroups({Guid(kGroups), Guid(1)}, &found), S_OK);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].Get(), static_cast<IZARACWorkstnGroup*>(manager->groups.back().Get()));
  EXPECT_EQ(found[1].Get(), static_cast<IZARACWorkstnGroup*>(manager->groups.front().Get()));
  // The references are released before the host shuts down.
  found.clear();
  local->Shutdown();
}

// Commits `bytes` as the project's groups stream (none: a document without that stream).
void CommitGroups(GdxLocal* local, const std::string& key,
                  const std::optional<std::vector<uint8_t>>& bytes) {
  // Checked in as it is committed, as the command line's project commands do it.
  ProjectStore& store = local->store();
  // The base version from CreateDocument is the one CommitDocument commits against. The one-step
  // change is opened before the document is created and closed after the commit.
  int64_t base = 0, version = 0;
  ASSERT_EQ(store.BeginOneStepChange(kProjectsFolder, key), S_OK);
  ASSERT_EQ(store.CreateDocument(kProjectsFolder, key, false, &base), S_OK);
  std::vector<StoredStream> streams;
  // When bytes are given, the single stream is the groups stream. Otherwise an empty stream under
  // another name is written, so the document exists but has no groups stream.
  streams.push_back({bytes ? kProjectGroupsStream : "Other", bytes.value_or(std::vector<uint8_t>{})});
  ASSERT_EQ(store.CommitDocument(kProjectsFolder, key, base, streams, &version), S_OK);
  store.EndOneStepChange(kProjectsFolder, key);
}

// A project with no committed item gives S_FALSE, and an unknown project gives E_FAIL. Each case
// commits over the one before it, and a failing case still expects groups to be empty, so a failed
// read clears the output left by an earlier success.
TEST(GdxProjectsTest, AProjectsGroupsAreItsCommittedGroupsStream) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ASSERT_EQ(local->projects().AddProject({"P1", "Plant one"}), S_OK);
  std::vector<GUID> groups;
  EXPECT_EQ(local->projects().ReadProjectGroups("P1", &groups), S_FALSE) << "no item yet";
  EXPECT_EQ(local->projects().ReadProjectGroups("P9", &groups), E_FAIL) << "no project";

  // A well-formed stream whose entries read back as Guid(2) and then Guid(1); the cases below cut
  // it short or change its header.
  const std::vector<uint8_t> two = {1, 0, 2, 0, 0, 0,  //
                                    2, 0, 0, 0, 1, 0, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10,
                                    1, 0, 0, 0, 1, 0, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10};
  struct Case {
    std::optional<std::vector<uint8_t>> bytes;
    HRESULT expected;
    std::vector<GUID> groups;
  } cases[] = {
      {std::vector<uint8_t>{1, 0, 0, 0, 0, 0}, S_OK, {}},
      {two, S_OK, {Guid(2), Guid(1)}},
      {std::vector<uint8_t>{2, 0, 0, 0, 0, 0}, E_FAIL, {}},                    // version 2
      {std::vector<uint8_t>(two.begin(), two.end() - 1), E_FAIL, {}},         // count past it
      {std::vector<uint8_t>{1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, E_FAIL, {}},        // huge count
      {std::vector<uint8_t>{1, 0, 0}, E_FAIL, {}},                             // short header
      {std::nullopt, E_FAIL, {}},                                              // no such stream
  };
  // The cases run in order against the same project, each read using the lower-case key.
  for (size_t i = 0; i < std::size(cases); ++i) {
    CommitGroups(local.Get(), "P1", cases[i].bytes);
    EXPECT_EQ(local->projects().ReadProjectGroups("p1", &groups), cases[i].expected) << i;
    EXPECT_EQ(groups, cases[i].groups) << i;
  }
  local->Shutdown();
}

// The store as the first host wrote it: version 1, without the project tables.
void WriteVersion1Store(const std::string& path, const char* extra_sql = "") {
  // Builds the file directly with SQLite: the four earlier tables, one login setting for later
  // checks, and user version 1. extra_sql runs after these, so a test can plant a table that
  // collides with the upgrade.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  const std::string sql = std::string(
      "CREATE TABLE items (id INTEGER PRIMARY KEY, folder TEXT NOT NULL COLLATE NOCASE,"
      " name TEXT NOT NULL COLLATE NOCASE, version INTEGER NOT NULL DEFAULT 0, modified REAL,"
      " modified_by TEXT, checked_in_version INTEGER NOT NULL DEFAULT 0, holder_user TEXT,"
      " holder_machine TEXT, checked_out_at REAL, UNIQUE (folder, name));"
      "CREATE TABLE streams (item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
      " name TEXT NOT NULL COLLATE NOCASE, position INTEGER NOT NULL, data BLOB NOT NULL,"
      " PRIMARY KEY (item_id, name)) WITHOUT ROWID;"
      "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
      "CREATE TABLE audit (id INTEGER PRIMARY KEY AUTOINCREMENT, posted REAL NOT NULL,"
      " login_user TEXT NOT NULL, machine TEXT NOT NULL, kind INTEGER NOT NULL, title TEXT,"
      " message TEXT, source TEXT, object_name TEXT);"
      "INSERT INTO settings VALUES ('login.provider', 'kept');"
      "PRAGMA application_id = 1197766739; PRAGMA user_version = 1;") + extra_sql;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// Reads the login provider as UTF-8, which shows whether settings survive an upgrade.
std::string ProviderOf(GdxLocal* local) {
  Bstr provider;
  LONG auto_login = 0, clear = 0;
  EXPECT_EQ(local->GetLoginOptions(provider.Out(), &auto_login, &clear), S_OK);
  return Utf8FromBstr(provider.Get());
}

// A read-only host opening the version 1 store sees no projects, still reads the old setting, and
// leaves the version at 1. The first write by a writer upgrades the store to 5 and keeps the
// setting.
TEST(GdxProjectsTest, AnEarlierStoreIsUpgradedByAWriterAndReadAsItIsByAReader) {
  HomeFolder home;
  WriteVersion1Store(home.store());

  ComPtr<GdxLocal> reader = MakeLocal(home.path(), "bob", "m2", 2000, /*read_only=*/true);
  EXPECT_TRUE(Keys(reader->projects()).empty());
  EXPECT_EQ(ProviderOf(reader.Get()), "kept");
  EXPECT_EQ(StoreVersion(home.store()), 1) << "a reader changes nothing";

  ComPtr<GdxLocal> writer = MakeLocal(home.path(), "alice", "m1");
  EXPECT_EQ(writer->projects().AddProject({"P1", "Plant one"}), S_OK);
  EXPECT_EQ(StoreVersion(home.store()), 5);
  EXPECT_EQ(ProviderOf(writer.Get()), "kept");
  EXPECT_EQ(Keys(writer->projects()), std::vector<std::string>{"P1=Plant one"});
}

// The planted project_workstation_groups table makes the upgrade fail part way. The listing fails,
// the version stays 1 and the projects table does not exist, so the whole upgrade was rolled back.
TEST(GdxProjectsTest, AnUpgradeThatFailsHalfWayLeavesTheEarlierStore) {
  HomeFolder home;
  // The second table of the upgrade cannot be made: the first must not stay either.
  WriteVersion1Store(home.store(), "CREATE TABLE project_workstation_groups (x);");
  ComPtr<GdxLocal> writer = MakeLocal(home.path(), "alice", "m1");
  std::vector<HostProject> listed;
  EXPECT_TRUE(FAILED(writer->projects().ListProjects(&listed)));
  EXPECT_EQ(StoreVersion(home.store()), 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(home.store().c_str(), &db), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "SELECT * FROM projects", nullptr, nullptr, nullptr), SQLITE_OK);
  // Version 6 is above the 5 this host upgrades to. A store marked this way is reported as
  // STG_E_DOCFILECORRUPT and is not read.
  EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version = 6", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ComPtr<GdxLocal> later = MakeLocal(home.path(), "alice", "m1");
  EXPECT_EQ(later->projects().ListProjects(&listed), STG_E_DOCFILECORRUPT)
      << "a later version is not ours to read";
}

}  // namespace
}  // namespace host_test
