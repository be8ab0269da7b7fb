// The edit checks over a manager that answers the current user and each user's
// environment-manager set: the check-out state, "_Administrator" (never the manager's current
// user, checked under his name but never remembered), users without a name and sets that cannot
// be read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hostapi/gdx_connect.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "manager/edit_checks.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "tests/support/manager_stubs.h"

namespace {

// Answers GetCurrentUser and GetPerms, all that the checks ask.
class FakeManager : public ComObject<FakeManager, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  std::u16string current_user;
  bool has_current_user = true;
  // Users with an environment-manager set, and whether it grants EditGatrix.
  std::map<std::u16string, bool> edit_gatrix;
  HRESULT perms_answer = S_OK;  // when not S_OK, GetPerms answers it with no set
  std::vector<std::u16string> asked;

  HRESULT GetCurrentUser(BSTR* user) override {
    *user = has_current_user ? Bstr(current_user).Detach() : nullptr;
    return S_OK;
  }
  HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) override {
    *perms = nullptr;
    const std::u16string name(user, SysStringLen(user));
    asked.push_back(name);
    if (*perm_type != IidOf<IZARACPermsLMManager>()) return E_INVALIDARG;
    if (perms_answer != S_OK) return perms_answer;
    auto found = edit_gatrix.find(name);
    if (found == edit_gatrix.end()) return S_FALSE;
    ComPtr<PermsLMManager> set;
    if (HRESULT hr = PermsLMManager::CreateObject(&set); FAILED(hr)) return hr;
    set->Reset(found->second ? ertAdmin : ertDeleted);
    *perms = static_cast<IZARACPermsLMManager*>(set.Detach());
    return S_OK;
  }
};

// Answers the login user's name and counts how often it was asked.
class FakeLogin : public ComObject<FakeLogin, IGdxConnect> {
 public:
  std::u16string user;
  int asked = 0;

  HRESULT GetLoginState(LONG* state, BSTR* name, BSTR* server, BSTR* alias) override {
    ++asked;
    *state = 2;
    *name = Bstr(user).Detach();
    *server = nullptr;
    *alias = nullptr;
    return S_OK;
  }
};

ComPtr<FakeManager> MakeManager() {
  ComPtr<FakeManager> manager;
  EXPECT_EQ(FakeManager::CreateObject(&manager), S_OK);
  manager->edit_gatrix = {{u"alice", true}, {u"bob", false}, {u"_Administrator", true}};
  return manager;
}

TEST(CanEditCheckedOut, NeedsStateOneAndANamedUserWithEditGatrix) {
  struct Case {
    const char* name;
    LONG state;
    bool has_user;
    std::u16string user;
    HRESULT perms_answer;
    bool expected;
    size_t perms_asked;
  } cases[] = {
      {"holder with the right", 1, true, u"alice", S_OK, true, 1},
      {"holder without the right", 1, true, u"bob", S_OK, false, 1},
      {"holder without a set", 1, true, u"carol", S_OK, false, 1},
      {"the set cannot be read", 1, true, u"alice", E_FAIL, false, 1},
      {"not checked out", 0, true, u"alice", S_OK, false, 0},
      {"held by another user", 2, true, u"alice", S_OK, false, 0},
      {"held elsewhere", 4, true, u"alice", S_OK, false, 0},
      // The manager never names "_Administrator" as its current user, so he is never the
      // holder, although his set grants the right.
      {"no current user", 1, false, u"", S_OK, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<FakeManager> manager = MakeManager();
    manager->has_current_user = c.has_user;
    manager->current_user = c.user;
    manager->perms_answer = c.perms_answer;
    EXPECT_EQ(CanEditCheckedOut(c.state, manager.Get(), manager.Get()), c.expected);
    EXPECT_EQ(manager->asked.size(), c.perms_asked);
  }
  ComPtr<FakeManager> manager = MakeManager();
  manager->current_user = u"alice";
  EXPECT_FALSE(CanEditCheckedOut(1, nullptr, manager.Get()));
  EXPECT_FALSE(CanEditCheckedOut(1, manager.Get(), nullptr));
}

TEST(CanEditGatrixFor, RemembersTheLoginUserExceptTheBuiltInAdministrator) {
  struct Case {
    const char* name;
    const char16_t* remembered;  // null: the slot is empty
    std::u16string login_user;
    bool expected;
    std::u16string checked;  // the user whose set was asked for; empty when none
    std::u16string remembered_after;
    bool remembered_is_null;  // the slot must stay empty, not even an empty name in it
  } cases[] = {
      {"empty slot, login user with the right", nullptr, u"alice", true, u"alice", u"alice", false},
      {"empty slot, login user without it", nullptr, u"bob", false, u"bob", u"bob", false},
      {"empty slot, the built-in administrator", nullptr, u"_Administrator", true,
       u"_Administrator", u"", true},
      {"empty slot, the administrator in other case", nullptr, u"_ADMINISTRATOR", false,
       u"_ADMINISTRATOR", u"", true},
      {"empty slot, a login without a name", nullptr, u"", false, u"", u"", false},
      {"a remembered user is used as he is", u"bob", u"alice", false, u"bob", u"bob", false},
      {"an empty remembered name counts as none", u"", u"alice", true, u"alice", u"alice", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<FakeManager> manager = MakeManager();
    ComPtr<FakeLogin> login;
    ASSERT_EQ(FakeLogin::CreateObject(&login), S_OK);
    login->user = c.login_user;
    BSTR remembered = c.remembered == nullptr ? nullptr : SysAllocString(c.remembered);
    EXPECT_EQ(CanEditGatrixFor(&remembered, login.Get(), manager.Get()), c.expected);
    if (c.checked.empty()) {
      EXPECT_TRUE(manager->asked.empty());
    } else {
      EXPECT_EQ(manager->asked, std::vector<std::u16string>{c.checked});
    }
    if (c.remembered_is_null) {
      EXPECT_EQ(remembered, nullptr);
    } else {
      const std::u16string after =
          remembered == nullptr ? u"" : std::u16string(remembered, SysStringLen(remembered));
      EXPECT_EQ(after, c.remembered_after);
    }
    EXPECT_EQ(login->asked, c.remembered != nullptr && *c.remembered != 0 ? 0 : 1);
    SysFreeString(remembered);
  }
  ComPtr<FakeManager> manager = MakeManager();
  BSTR remembered = nullptr;
  EXPECT_FALSE(CanEditGatrixFor(&remembered, nullptr, manager.Get()));
  EXPECT_FALSE(CanEditGatrixFor(nullptr, nullptr, manager.Get()));
}

}  // namespace
