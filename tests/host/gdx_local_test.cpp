// GdxLocal apart from the store: the login object, login options kept in the store, the
// extension list with its notification fan-out and shut-down, and the empty projects.
#include <gtest/gtest.h>

#include "hostapi/gdx_extension.h"
#include "hostapi/gdx_projects.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

// The class id the first recorder is added under, so that FindGdxExtension can be asked for it by
// class.
constexpr CLSID kRecorderClass = {
    0x71587186, 0xDBEB, 0x49D8, {0xAE, 0xF7, 0x40, 0x84, 0x30, 0x82, 0xB1, 0x25}};

// An extension that records what reaches it and, like the manager in framework mode, hands
// every notification back to the host.
class Recorder final : public ComObject<Recorder, IGdxExtPropNotify, IGdxExtension> {
 public:
  // Records the call as one line of text, then hands it back to the host while host is set. The
  // test expects each recorder to hold each notification once, so a notification handed back this
  // way must not be fanned out to the extensions a second time.
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    calls.push_back("changed " + FormatGuid(*object) + " " + std::to_string(property_id));
    if (host) host->PropChanged(object, property_id);
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID* object) override {
    calls.push_back("deleted " + FormatGuid(*object));
    if (host) host->ObjectDeleted(object);
    return S_OK;
  }
  // Both start-up steps succeed without doing anything; the test sets host itself.
  HRESULT Initialize(IUnknown*, IUnknown*, LONG, wireHWND) override { return S_OK; }
  HRESULT Initialize2() override { return S_OK; }
  // Records that it was shut down and drops host, which would otherwise keep the host alive while
  // the host keeps this recorder.
  HRESULT Shutdown() override {
    calls.push_back("shutdown");
    host.Reset();
    return S_OK;
  }

  // One line per call, in the order the calls arrived.
  std::vector<std::string> calls;
  ComPtr<IGdxExtPropNotify> host;  // the cycle that Shutdown breaks
};

// The state, user and server come back as given in the options; the alias was never given and
// comes back as a null string.
TEST(GdxLocalTest, LoginStateIsWhatTheHostWasStartedWith) {
  HomeFolder home;
  GdxLocalOptions options;
  options.home = home.path();
  options.user = "alice";
  options.login_state = 3;
  options.server = "srv";
  ComPtr<GdxLocal> local;
  ASSERT_EQ(GdxLocal::Create(options, &local), S_OK);
  LONG state = 0;
  Bstr user, server, alias;
  ASSERT_EQ(local->GetLoginState(&state, user.Out(), server.Out(), alias.Out()), S_OK);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(user.View(), u"alice");
  EXPECT_EQ(server.View(), u"srv");
  EXPECT_TRUE(alias.IsNull());
}

// Before anything is set, the provider is null and both flags are 0. A second host with another
// user and machine then reads what the first one set, so the options live in the shared store
// rather than in one process.
TEST(GdxLocalTest, LoginOptionsAreKeptInTheStore) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  Bstr provider;
  LONG auto_login = -1, clear = -1;
  ASSERT_EQ(local->GetLoginOptions(provider.Out(), &auto_login, &clear), S_OK);
  EXPECT_TRUE(provider.IsNull());
  EXPECT_EQ(auto_login, 0);
  EXPECT_EQ(clear, 0);

  Bstr ntlm(u"NTLM");
  ASSERT_EQ(local->SetLoginOptions(ntlm.Get(), 1, 0), S_OK);
  ComPtr<GdxLocal> later = MakeLocal(home.path(), "bob", "m2");
  ASSERT_EQ(later->GetLoginOptions(provider.Out(), &auto_login, &clear), S_OK);
  EXPECT_EQ(provider.View(), u"NTLM");
  EXPECT_EQ(auto_login, 1);
  EXPECT_EQ(clear, 0);
}

// Only the first recorder gets the host, so only its notifications loop back. The second is added
// under the host's own class id and still receives every notification.
TEST(GdxLocalTest, NotificationsReachEveryExtensionOnceAndShutdownBreaksTheCycles) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ComPtr<Recorder> first, second;
  ASSERT_EQ(Recorder::CreateObject(&first), S_OK);
  ASSERT_EQ(Recorder::CreateObject(&second), S_OK);
  first->host = static_cast<IGdxExtPropNotify*>(local.Get());
  ASSERT_EQ(local->AddExtension(kRecorderClass, static_cast<IGdxExtension*>(first.Get())), S_OK);
  ASSERT_EQ(local->AddExtension(CLSID_GdxLocal, static_cast<IGdxExtension*>(second.Get())), S_OK);

  ComPtr<IUnknown> found;
  // The pointer found is the same IUnknown the extension was added as.
  ASSERT_EQ(local->FindGdxExtension(kRecorderClass, found.GetAddressOf()), S_OK);
  EXPECT_EQ(found.Get(), static_cast<IUnknown*>(static_cast<IGdxExtension*>(first.Get())));
  constexpr CLSID kNobody = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // An unknown class gives E_FAIL and leaves the out pointer null; ReleaseAndGetAddressOf drops
  // the earlier result first.
  EXPECT_EQ(local->FindGdxExtension(kNobody, found.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(found.Get(), nullptr);

  // Asked for through the login object, as the settings object does.
  ComPtr<IGdxExtPropNotify> notify;
  ASSERT_EQ(ComQuery(static_cast<IGdxConnect*>(local.Get()), &notify), S_OK);
  const GUID object = {0xA, 0xB, 0xC, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(notify->PropChanged(&object, 3), S_OK);
  EXPECT_EQ(notify->ObjectDeleted(&object), S_OK);
  // The GUID is written in braces with upper-case hex, in its usual grouped form.
  const std::vector<std::string> expected = {"changed {0000000A-000B-000C-0102-030405060708} 3",
                                             "deleted {0000000A-000B-000C-0102-030405060708}"};
  EXPECT_EQ(first->calls, expected);
  EXPECT_EQ(second->calls, expected);

  // The test's own reference is dropped first, so Shutdown is the only thing left to end the
  // extensions.
  notify.Reset();
  local->Shutdown();
  EXPECT_EQ(first->calls.back(), "shutdown");
  EXPECT_EQ(second->calls.back(), "shutdown");
  EXPECT_EQ(first->host.Get(), nullptr);
}

// The projects object is found among the extensions without being added. With an empty store, both
// queries fail with E_FAIL, the count is set to 0 and the project stays null.
TEST(GdxLocalTest, ProjectsAreFoundAmongTheExtensions) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  ComPtr<IUnknown> found;
  ComPtr<IGdxProjects> projects;
  ASSERT_EQ(local->FindGdxExtension(CLSID_GdxProjects, found.GetAddressOf()), S_OK);
  ASSERT_EQ(ComQuery(found.Get(), &projects), S_OK);
  IUnknown* groups[4] = {};
  LONG count = -1;
  Bstr key(u"k"), name(u"p");
  EXPECT_EQ(projects->GetProjectGroups(key.Get(), name.Get(), 4, &count, groups), E_FAIL)
      << "no such project";
  EXPECT_EQ(count, 0);
  ComPtr<IUnknown> project;
  EXPECT_EQ(projects->GetProject(key.Get(), name.Get(), project.GetAddressOf()), E_FAIL);
  EXPECT_EQ(project.Get(), nullptr);
  local->Shutdown();
}

}  // namespace
}  // namespace host_test
