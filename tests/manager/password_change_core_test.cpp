// The policy every internal password change applies before it changes anything: its rules, their
// order, and the minimum that counts only for the own user list.
#include "manager/password_change_core.h"

#include <gtest/gtest.h>

#include <string>

#include "module/extension_module.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "module/resource_strings.h"
#include "platform/ui/scripted_presenter.h"
#include "resources/ids.h"
#include "tests/module/extension_language.h"
#include "tests/support/manager_stubs.h"

namespace manager_test {
namespace {

// The manager as the policy asks it: the minimum length and the authentication type.
class PolicyManager : public ComObject<PolicyManager, ZARGatrixPrivStubs> {
 public:
  // The minimum length the double reports; the policy applies it only when auth_type is 1, as the
  // first test shows.
  LONG minimum = 0;
  // Failure result for the minimum query; an error here makes the policy treat the minimum as
  // absent, whatever minimum holds.
  HRESULT minimum_answer = S_OK;
  int auth_type = 1;
  // Failure result for the authentication-type query; an error here makes the policy apply the
  // minimum as for type 1.
  HRESULT auth_type_answer = S_OK;
  HRESULT GetMinimumPasswordLength(LONG* length) override {
    *length = minimum;
    return minimum_answer;
  }
  HRESULT GetSecurityProvider2(int* type) override {
    *type = auth_type;
    return auth_type_answer;
  }
};

class PasswordChangeCoreTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(PolicyManager::CreateObject(&manager_), S_OK);
  }
  // Runs the policy over the candidate with this double as manager and no owner window; show
  // decides whether a refusal also puts up a box.
  bool Passes(std::u16string_view candidate, bool show = false) {
    return CheckNewPasswordPolicy(Bstr(candidate).Get(),
                                  static_cast<IZARGatrix_Priv*>(manager_.Get()), show, nullptr);
  }

  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<PolicyManager> manager_;
};

// Every combination of provider, length and minimum; 128 characters is always too long and the
// empty password passes unless a minimum applies.
TEST_F(PasswordChangeCoreTest, LengthsAgainstTheMinimumForEachProvider) {
  for (int auth_type : {1, 2}) {
    for (size_t length : {0u, 127u, 128u}) {
      for (LONG minimum : {0, 1, 8}) {
        SCOPED_TRACE(testing::Message() << "type " << auth_type << ", length " << length
                                        << ", minimum " << minimum);
        manager_->auth_type = auth_type;
        manager_->minimum = minimum;
        // Example: type 1, length 0, minimum 1 is too short and fails; type 2, length 0, minimum 8
        // passes because the minimum is ignored.
        const bool too_short = auth_type == 1 && static_cast<LONG>(length) < minimum;
        EXPECT_EQ(Passes(std::u16string(length, u'k')), length <= 127 && !too_short);
      }
    }
  }
}

TEST_F(PasswordChangeCoreTest, CharactersOfTheSet) {
  const struct {
    std::u16string candidate;
    bool passes;
  } cases[] = {
      {u"with blank", false}, {u"co:lon", false},   {u"tab\there", false},
      {u"caf\u00E9", false},  {std::u16string(u"ze\0ro", 5), false},
      {u"q\"uote", true},     {u"back\\slash", true}, {u"pi|pe", true},
      {u"semi;colon", true},  {u"!~", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.candidate.begin(), c.candidate.end()));
    EXPECT_EQ(Passes(c.candidate), c.passes);
  }
  // show defaults to false, so no refusal in the table may have put up a box.
  EXPECT_TRUE(presenter_.boxes().empty());
}

// A 200-character candidate with a blank is wrong twice, yet only one box appears, and it is the
// length one: length is judged before the character set.
TEST_F(PasswordChangeCoreTest, TheMaximumIsToldBeforeTheCharacters) {
  std::u16string candidate(200, u'x');
  candidate[100] = u' ';
  EXPECT_FALSE(Passes(candidate, true));
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, LoadResourceString(IDS_PASSWORD_TOO_LONG));
  EXPECT_EQ(presenter_.boxes()[0].caption, LoadResourceString(IDS_PASSWORD_CAPTION));
  manager_->minimum = 8;
  EXPECT_FALSE(Passes(u"short", true));
  ASSERT_EQ(presenter_.boxes().size(), 2u);
  // The minimum's text is formatted with the number the manager returned, here 8.
  EXPECT_EQ(presenter_.boxes()[1].text, "The password must have at least 8 characters.");
}

TEST_F(PasswordChangeCoreTest, WhatCannotBeReadCountsAsNoMinimumAndTheOwnUserList) {
  manager_->minimum = 8;
  manager_->minimum_answer = E_FAIL;
  // The minimum query fails, so "short" passes despite minimum 8.
  EXPECT_TRUE(Passes(u"short"));
  manager_->minimum_answer = S_OK;
  manager_->auth_type = 2;
  manager_->auth_type_answer = E_FAIL;
  // The type query fails while type 2 is set; the minimum applies again and "short" fails.
  EXPECT_FALSE(Passes(u"short"));
  // Without a manager the policy refuses even a password that would otherwise pass.
  EXPECT_FALSE(CheckNewPasswordPolicy(Bstr(u"Long-enough").Get(), nullptr, false, nullptr));
}

}  // namespace
}  // namespace manager_test
