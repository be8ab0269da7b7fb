// The audit writer: one entry, posted unchanged, only while the host reports auditing as on;
// each host service it needs missing in turn, and the manager's own writer.
#include "manager/audit_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "manager/gatrix_manager.h"
#include "platform/com/runtime.h"
#include "resources/ids.h"
#include "tests/manager/manager_fixture.h"

namespace manager_test {
namespace {

// Reads every entry in the login's local audit log. A failed read is only reported as a test
// failure, and whatever was gathered is still returned, so callers compare counts instead of
// assuming the store starts empty.
std::vector<AuditEntry> Posted(TestLogin* login) {
  std::vector<AuditEntry> entries;
  EXPECT_EQ(login->local->audit_log().ReadAll(&entries), S_OK);
  return entries;
}

// The first two cases differ only in the host's audit flag. The next three each remove one host
// service and expect E_FAIL with nothing posted. The last revokes the AuditRecord class factory,
// which still yields S_OK but posts nothing.
TEST_F(ManagerTest, AuditWriterPostsOnlyWhatTheHostLetsIt) {
  struct Case {
    const char* name;
    bool audit_enabled;
    std::function<void(TestLogin*)> take_away;
    HRESULT expected;
    size_t posted;
  } cases[] = {
      {"auditing on", true, [](TestLogin*) {}, S_OK, 1},
      {"auditing off", false, [](TestLogin*) {}, S_OK, 0},
      {"no manager extension", true,
       [](TestLogin* l) { l->hidden_extensions = {CLSID_GdxManagerExtension}; }, E_FAIL, 0},
      {"no audit settings", true, [](TestLogin* l) { l->manager_extension_has_settings = false; },
       E_FAIL, 0},
      {"no audit log", true, [](TestLogin* l) { l->answers_audit_log = false; }, E_FAIL, 0},
      {"no AuditRecord class", true,
       [](TestLogin*) { ASSERT_EQ(RevokeClassFactory(CLSID_AuditRecord), S_OK); }, S_OK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Registering on every pass starts each case from the same class set, since a case may revoke
    // a factory.
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ComPtr<TestLogin> login = MakeLogin(kGdxLoggedInOnline, "alice", c.audit_enabled);
    c.take_away(login.Get());
    const size_t before = Posted(login.Get()).size();  // the cases share one store
    EXPECT_EQ(WriteAuditEntry("Group \"Operators\" added.", static_cast<IGdxConnect*>(login.Get()),
                              IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE),
              c.expected);
    const std::vector<AuditEntry> entries = Posted(login.Get());
    // The delta isolates this write. For example, 3 entries before and 4 after gives 1 for
    // "auditing on".
    ASSERT_EQ(entries.size() - before, c.posted);
    // Only a case that posted has an entry to inspect, and entries.back() is the one just written.
    if (c.posted == 0) continue;
    const AuditEntry& entry = entries.back();
    // The resource ids passed in come back as their strings: the title from
    // IDS_AUDIT_TITLE_USERS_GROUPS and the source from IDS_AUDIT_SOURCE.
    EXPECT_EQ(entry.kind, 0);
    EXPECT_EQ(entry.title, "Access Control Users and Groups");
    // Posted as given: the host, not the extension, adds time, user and machine.
    EXPECT_EQ(entry.message, "Group \"Operators\" added.");
    EXPECT_EQ(entry.source, "Access Control");
  }
  // With no login to reach the host through, the write fails with E_FAIL.
  EXPECT_EQ(WriteAuditEntry("lost", nullptr, IDS_AUDIT_TITLE_MANAGER, IDS_AUDIT_SOURCE), E_FAIL);
}

// The manager's writer fails before Initialize and after Shutdown. So only the middle call posts,
// under the manager title rather than the users-and-groups one.
TEST_F(ManagerTest, ManagerWritesThroughItsLoginObjectUnderItsOwnTitle) {
  ComPtr<TestLogin> login = MakeLogin(kGdxLoggedInOnline);
  ComPtr<ZARGatrix> manager;
  ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
  EXPECT_EQ(manager->ManagerAuditWriter("before start-up"), E_FAIL);
  ASSERT_EQ(manager->Initialize(static_cast<IGdxConnect*>(login.Get())), S_OK);
  EXPECT_EQ(manager->ManagerAuditWriter("Checked in."), S_OK);
  manager->Shutdown();
  EXPECT_EQ(manager->ManagerAuditWriter("after shut-down"), E_FAIL);
  const std::vector<AuditEntry> entries = Posted(login.Get());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].title, "Access Control Manager");
  EXPECT_EQ(entries[0].message, "Checked in.");
  EXPECT_EQ(entries[0].source, "Access Control");
}

}  // namespace
}  // namespace manager_test
