// What every permission set inherits from its base, shown on the environment manager's set: the
// name rules, who the change check asks for the user's rights, and that each call runs with the
// extension's resources whoever calls.
#include <gtest/gtest.h>

#include "permissions/perms_lm_manager.h"
#include "platform/resources/module_state.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "resources/ids.h"
#include "module/resource_strings.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

class PermsObjectBaseTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    ASSERT_EQ(PermsLMManager::CreateObject(&set_), S_OK);
    ASSERT_EQ(TestParent::CreateObject(&parent_), S_OK);
    ASSERT_EQ(TestConnection::CreateObject(&connection_), S_OK);
    ASSERT_EQ(TestManager::CreateObject(&connection_->manager), S_OK);
    ASSERT_EQ(PermsLMManager::CreateObject(&connection_->manager->answer), S_OK);
  }
  void TearDown() override { set_->Shutdown(); }

  void Attach(IUnknown* framework_sink = nullptr) {
    ASSERT_EQ(set_->Initialize(framework_sink, static_cast<IGdxConnect*>(connection_.Get()),
                               static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
  }
  void UserMayEdit(bool may) {
    ASSERT_EQ(connection_->manager->answer->put_EditGatrix(may ? VARIANT_TRUE : VARIANT_FALSE),
              S_OK);
  }
  // A change on the attached set, so that it runs the change check.
  HRESULT Toggle() {
    VARIANT_BOOL value = 0;
    EXPECT_EQ(set_->get_Label(&value), S_OK);
    return set_->put_Label(value != 0 ? VARIANT_FALSE : VARIANT_TRUE);
  }
  std::u16string Name() {
    Bstr name;
    EXPECT_EQ(set_->get_Name(name.Out()), S_OK);
    return name.IsNull() ? u"(null)" : std::u16string(name.View());
  }

  LanguageLibrary language_;
  ComPtr<PermsLMManager> set_;
  ComPtr<TestParent> parent_;
  ComPtr<TestConnection> connection_;
};

TEST_F(PermsObjectBaseTest, ANameIsSetOnlyWhileUnattachedAndNeverEmpty) {
  const struct {
    bool attached;
    const char16_t* put;  // null: a null BSTR
    HRESULT result;
    const char16_t* held;
  } cases[] = {
      {false, u"Shop floor", S_OK, u"Shop floor"},
      {false, u"Melcor", S_OK, u"Melcor"},
      {false, u"", E_FAIL, u"Melcor"},
      {false, nullptr, E_FAIL, u"Melcor"},
      {true, u"Melcor", S_OK, u"Melcor"},   // the name it has
      {true, u"melcor", E_FAIL, u"Melcor"},  // letter case counts
      {true, u"Other", E_FAIL, u"Melcor"},
      {true, u"", E_FAIL, u"Melcor"},
  };
  Bstr first(u"Melcor");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attached << " " << (c.put ? "named" : "null"));
    ComPtr<PermsLMManager> set;
    ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
    EXPECT_EQ(set->put_Name(first.Get()), S_OK);
    if (c.attached) {
      ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent_.Get())),
                S_OK);
    }
    Bstr put(c.put);
    EXPECT_EQ(set->put_Name(put.Get()), c.result);
    Bstr held;
    ASSERT_EQ(set->get_Name(held.Out()), S_OK);
    EXPECT_EQ(held.View(), c.held);
    set->Shutdown();
  }
  // Detached again, the set takes a new name; a new set has none.
  EXPECT_EQ(Name(), u"(null)");
  Attach();
  Bstr other(u"Other");
  EXPECT_EQ(set_->put_Name(other.Get()), E_FAIL);
  set_->Shutdown();
  EXPECT_EQ(set_->put_Name(other.Get()), S_OK);
  EXPECT_EQ(Name(), u"Other");
}

TEST_F(PermsObjectBaseTest, TheChangeCheckAsksForTheLoggedInUsersRights) {
  const struct {
    const char16_t* user;  // as the login object answers it; "" answers none
    std::vector<std::u16string> asked;
    int login_reads;
  } cases[] = {
      // Remembered at the first check, asked for at every check.
      {u"alice", {u"alice", u"alice"}, 1},
      // No name: the empty name is remembered and asked for.
      {u"", {u"", u""}, 1},
      // The built-in administrator, in any letter case: asked without a name, never remembered.
      {u"_Administrator", {u"(null)", u"(null)"}, 2},
      {u"_ADMINISTRATOR", {u"(null)", u"(null)"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user, c.user + std::char_traits<char16_t>::length(c.user)));
    ComPtr<PermsLMManager> set;
    ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
    connection_->user = c.user;
    connection_->login_reads = 0;
    connection_->manager->asked.clear();
    ASSERT_EQ(set->Initialize(nullptr, static_cast<IGdxConnect*>(connection_.Get()),
                              static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
    UserMayEdit(true);
    EXPECT_EQ(set->put_Label(VARIANT_TRUE), S_OK);
    UserMayEdit(false);
    EXPECT_EQ(set->put_Label(VARIANT_FALSE), E_FAIL);
    EXPECT_EQ(connection_->manager->asked, c.asked);
    EXPECT_EQ(connection_->login_reads, c.login_reads);
    set->Shutdown();
  }
}

TEST_F(PermsObjectBaseTest, WithoutAManagerOrALoginEveryChangeIsRefused) {
  UserMayEdit(true);
  connection_->user = u"alice";
  // The login object finds no manager.
  ComPtr<TestManager> manager = std::move(connection_->manager);
  Attach();
  EXPECT_EQ(Toggle(), E_FAIL);
  EXPECT_EQ(connection_->login_reads, 1);
  connection_->manager = manager;
  // No login object at all.
  ASSERT_EQ(set_->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent_.Get())),
            S_OK);
  EXPECT_EQ(Toggle(), E_FAIL);
  EXPECT_TRUE(manager->asked.empty());
}

// A presenter that notes the resources current when a box is shown.
class ResourceNotingPresenter : public ScriptedPresenter {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override {
    resources_seen.push_back(AfxGetResourceHandle());
    return ScriptedPresenter::ShowMessageBox(box);
  }
  std::vector<HINSTANCE> resources_seen;
};

TEST_F(PermsObjectBaseTest, ACallFromAnotherModuleRunsWithTheExtensionsResources) {
  HINSTANCE extension = ExtensionModuleState()->resource_handle;
  ASSERT_NE(extension, nullptr);
  ResourceNotingPresenter presenter;
  PresenterScope presenter_scope(presenter);
  ComPtr<TestFrameworkSink> sink;
  ASSERT_EQ(TestFrameworkSink::CreateObject(&sink), S_OK);
  ComPtr<TestHelp> help;
  ASSERT_EQ(TestHelp::CreateObject(&help), S_OK);
  Attach(static_cast<IZARFrameWorkSink*>(sink.Get()));
  UserMayEdit(false);

  ModuleState caller;  // the calling module's own state has no resources of its own
  ModuleStateScope scope(&caller);
  ASSERT_EQ(AfxGetResourceHandle(), nullptr);

  // A refused setter: the message comes from the extension's library and is shown under it.
  EXPECT_EQ(Toggle(), E_FAIL);
  ASSERT_EQ(presenter.boxes().size(), 1u);
  EXPECT_EQ(presenter.boxes()[0].text, LoadResourceString(IDS_NO_RIGHT_TO_EDIT));
  EXPECT_FALSE(presenter.boxes()[0].text.empty());
  EXPECT_EQ(presenter.resources_seen, std::vector<HINSTANCE>{extension});

  VARIANT_BOOL read_only = 7;
  EXPECT_EQ(set_->IsPropertyReadOnly(nullptr, 1, &read_only), S_OK);
  EXPECT_EQ(parent_->resources_seen, extension);

  EXPECT_EQ(set_->ShowHelp(static_cast<IZARHelp*>(help.Get())), S_OK);
  EXPECT_EQ(set_->ShowCompanionHelpProp(static_cast<IZARHelp*>(help.Get()), 1), S_OK);
  ASSERT_EQ(help->shown.size(), 2u);
  EXPECT_EQ(help->shown[0].resources, extension);
  EXPECT_EQ(help->shown[1].resources, extension);
  // And the caller's state is its own again after each call.
  EXPECT_EQ(AfxGetModuleState(), &caller);
}

}  // namespace
}  // namespace perms_test
