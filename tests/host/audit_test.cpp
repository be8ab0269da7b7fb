// The audit trail as an extension reaches it: the record class created by CLSID, the audit
// settings behind the manager extension, and the log that keeps posted records in order with
// the host's own fields.
#include <gtest/gtest.h>

#include "host/framework_classes.h"
#include "platform/com/runtime.h"
#include "platform/system/clock.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

// SetUp registers the host classes and fixes the clock at now_, which tests advance between posts
// so each record's time is known; TearDown restores the clock and revokes the classes.
class AuditTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    SetClockForTesting([this] { return now_; });
  }
  void TearDown() override {
    ResetClockForTesting();
    RevokeHostClasses();
  }

  // What the extension's audit writer does, step by step, through the host pointer it holds.
  HRESULT Post(IUnknown* host, const char16_t* title, const char16_t* message,
               const char16_t* object_name = nullptr) {
    ComPtr<IAuditRecord> record;
    if (HRESULT hr = CoCreateInstance(CLSID_AuditRecord, nullptr, CLSCTX_INPROC_SERVER,
                                      IidOf<IAuditRecord>(), record.ReleaseAndGetVoidAddress());
        FAILED(hr)) {
      return hr;
    }
    Bstr title_text(title), message_text(message), source(u"Gatrix"), name(object_name);
    // Kind 0 on every record, which the ordering test expects back.
    record->put_Kind(0);
    record->put_Title(title_text.Get());
    record->put_Message(message_text.Get());
    record->put_Source(source.Get());
    // Set only when a name is given, so a record posted without one reads back as nullopt.
    if (object_name) record->put_ObjectName(name.Get());
    ComPtr<IGdxAuditLog> log;
    // The log is reached by querying the host object itself for IGdxAuditLog; if the host lacks
    // it, that failure is returned.
    if (HRESULT hr = ComQuery(host, &log); FAILED(hr)) return hr;
    return log->PostRecord(record.Get());
  }

  HomeFolder home_;
  // A DATE counts days, so adding 1.0 moves one day: the three posts land at 45000.5, 45001.5 and
  // 45002.5.
  DATE now_ = 45000.5;
};

TEST_F(AuditTest, RecordsKeepTheirOrderAndTheHostAddsTimeUserAndMachine) {
  // Two hosts on the same home with different users and machines write into one log.
  ComPtr<GdxLocal> alice = MakeLocal(home_.path(), "alice", "m1");
  ComPtr<GdxLocal> bob = MakeLocal(home_.path(), "bob", "m2");
  IUnknown* alice_host = static_cast<IGdxConnect*>(alice.Get());
  IUnknown* bob_host = static_cast<IGdxConnect*>(bob.Get());

  ASSERT_EQ(Post(alice_host, u"Users", u"User x added"), S_OK);
  now_ += 1.0;
  ASSERT_EQ(Post(bob_host, u"Projects", u"Group g added to p", u"p"), S_OK);
  now_ += 1.0;
  ASSERT_EQ(Post(alice_host, u"Users", u"User x removed"), S_OK);

  std::vector<AuditEntry> entries;
  // Reading through bob's host also returns alice's records, since both post into the log of the
  // shared home.
  ASSERT_EQ(bob->audit_log().ReadAll(&entries), S_OK);
  ASSERT_EQ(entries.size(), 3u);
  struct Expected {
    DATE posted;
    const char* user;
    const char* machine;
    const char* title;
    const char* message;
    std::optional<std::string> object_name;
  } expected[] = {
      {45000.5, "alice", "m1", "Users", "User x added", std::nullopt},
      {45001.5, "bob", "m2", "Projects", "Group g added to p", "p"},
      {45002.5, "alice", "m1", "Users", "User x removed", std::nullopt},
  };
  for (size_t i = 0; i < 3; ++i) {
    const AuditEntry& entry = entries[i];
    EXPECT_DOUBLE_EQ(entry.posted, expected[i].posted) << i;
    EXPECT_EQ(entry.login_user, expected[i].user) << i;
    EXPECT_EQ(entry.machine, expected[i].machine) << i;
    EXPECT_EQ(entry.kind, 0) << i;
    EXPECT_EQ(entry.title, expected[i].title) << i;
    EXPECT_EQ(entry.message, expected[i].message) << i;
    EXPECT_EQ(entry.source, "Gatrix") << i;
    EXPECT_EQ(entry.object_name, expected[i].object_name) << i;
    if (i > 0) {
      // Ids grow in posting order.
      EXPECT_GT(entry.id, entries[i - 1].id);
    }
  }
  alice->Shutdown();
  bob->Shutdown();
}

// Follows an extension's path from the extensions list to the manager extension and then to its
// audit settings; any failed step answers -1, which is distinct from both 0 and 1.
LONG AuditEnabledThroughManagerExtension(GdxLocal* local) {
  ComPtr<IGdxExtensions> extensions;
  ComPtr<IUnknown> found, settings_object;
  ComPtr<IGdxManagerExtension> manager_extension;
  ComPtr<IGdxAuditSettings> settings;
  LONG enabled = -1;
  if (ComQuery(static_cast<IGdxConnect*>(local), &extensions) != S_OK ||
      extensions->FindGdxExtension(CLSID_GdxManagerExtension, found.GetAddressOf()) != S_OK ||
      ComQuery(found.Get(), &manager_extension) != S_OK ||
      manager_extension->GetObject(CLSID_GdxAuditSettings, settings_object.GetAddressOf()) !=
          S_OK ||
      ComQuery(settings_object.Get(), &settings) != S_OK ||
      settings->GetAuditEnabled(&enabled) != S_OK) {
    return -1;
  }
  return enabled;
}

TEST_F(AuditTest, AuditIsOnUnlessTheHostTurnsItOff) {
  for (bool on : {true, false}) {
    GdxLocalOptions options;
    options.home = home_.path();
    options.user = "alice";
    options.audit_enabled = on;
    ComPtr<GdxLocal> local;
    ASSERT_EQ(GdxLocal::Create(options, &local), S_OK);
    EXPECT_EQ(AuditEnabledThroughManagerExtension(local.Get()), on ? 1 : 0);

    // The project groups find the same settings by the class's text through the audit log.
    Bstr text(u"{95F89997-664C-11D1-9B78-00C0F014DF75}"), bad(u"95F89997");
    ComPtr<IUnknown> object;
    ComPtr<IGdxAuditSettings> settings;
    ASSERT_EQ(local->GetSettingsObject(text.Get(), object.GetAddressOf()), S_OK);
    ASSERT_EQ(ComQuery(object.Get(), &settings), S_OK);
    LONG enabled = -1;
    EXPECT_EQ(settings->GetAuditEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, on ? 1 : 0);
    // ReleaseAndGetAddressOf releases the object found above before the pointer is reused.
    EXPECT_EQ(local->GetSettingsObject(bad.Get(), object.ReleaseAndGetAddressOf()),
              CO_E_CLASSSTRING);
    local->Shutdown();
  }
}

TEST_F(AuditTest, RecordCopiesItsTextsAndAnswersNullWhenUnset) {
  ComPtr<IAuditRecord> record;
  ASSERT_EQ(CoCreateInstance(CLSID_AuditRecord, nullptr, CLSCTX_INPROC_SERVER,
                             IidOf<IAuditRecord>(), record.ReleaseAndGetVoidAddress()),
            S_OK);
  Bstr out;
  ASSERT_EQ(record->get_Title(out.Out()), S_OK);
  // A new record's title is a null BSTR, not an empty one.
  EXPECT_TRUE(out.IsNull());
  {
    // The Bstr is freed at the end of this scope, before the read below, so the title read back
    // must be the record's own copy.
    Bstr title(u"T");
    ASSERT_EQ(record->put_Title(title.Get()), S_OK);
  }
  ASSERT_EQ(record->get_Title(out.Out()), S_OK);
  EXPECT_EQ(out.View(), u"T");
  // A null out pointer is refused with E_POINTER.
  EXPECT_EQ(record->get_Kind(nullptr), E_POINTER);

  RevokeHostClasses();
  ComPtr<IAuditRecord> none;
  EXPECT_EQ(CoCreateInstance(CLSID_AuditRecord, nullptr, CLSCTX_INPROC_SERVER,
                             IidOf<IAuditRecord>(), none.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
}

}  // namespace
}  // namespace host_test
