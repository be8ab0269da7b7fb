// The edit check over a manager that answers the current user and each user's
// environment-manager set: the check-out state, "_Administrator" (never the manager's current
// user), users without a name and sets that cannot be read.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

}  // namespace
