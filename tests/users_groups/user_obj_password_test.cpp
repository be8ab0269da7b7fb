// The user record's password: who may change it, the policy, the refusal of a password whose
// stored form would not read back, the change with its audit entry, and the quiet check the user
// list makes before it stores anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/clock.h"
#include "tests/users_groups/user_obj_fixture.h"
#include "users_groups/stored_password.h"
#include "users_groups/user_password_settings.h"
#include "util/password_cipher.h"

namespace users_groups_test {
namespace {

// One text serves every refusal for lack of the right, whoever is asking.
constexpr char kNoRight[] = "You do not have the right to change the access-control settings.";

TEST_F(UserObjTest, WhoMayChangeAPassword) {
  struct Case {
    const char* what;
    bool with_manager;
    bool null_user;            // "_Administrator" is logged in
    std::u16string_view user;  // the record is "jdoe"
    HRESULT perms_answer;
    bool change_own;
    bool change_all;
    HRESULT expected;
    bool asked_for_perms;
    const char* box;
  } cases[] = {
      {"administrator", true, true, u"", E_FAIL, false, false, S_OK, false, nullptr},
      {"own, may", true, false, u"JDOE", S_OK, true, false, S_OK, true, nullptr},
      {"own, may not", true, false, u"jdoe", S_OK, false, true, E_FAIL, true, kNoRight},
      {"other, may", true, false, u"boss", S_OK, false, true, S_OK, true, nullptr},
      {"other, may not", true, false, u"boss", S_OK, true, false, E_FAIL, true, kNoRight},
      {"no set", true, false, u"boss", S_FALSE, true, true, E_FAIL, true, kNoRight},
      {"set query fails", true, false, u"boss", E_FAIL, true, true, E_FAIL, true, kNoRight},
      {"empty name is no administrator", true, false, u"", S_FALSE, true, true, E_FAIL, true,
       kNoRight},
      {"no manager", false, true, u"", S_OK, true, true, E_FAIL, false, kNoRight},
  };
  // Traced: no current user passes without asking for the set; otherwise "JDOE" matches the record
  // "jdoe" and needs change_own, anyone else needs change_all; a set answered S_FALSE or E_FAIL,
  // an empty name, or no manager refuses.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs with and without the framework sink; the refusal box appears only with the
    // sink.
    for (bool with_sink : {true, false}) {
      ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
      Name(u"jdoe");
      UseManager(c.with_manager);
      manager_->null_user = c.null_user;
      manager_->current_user = c.user;
      manager_->perms_answer = c.perms_answer;
      // Grant writes into rights_, the set manager_ hands out through GetPerms.
      Grant(c.change_own, c.change_all);
      Attach(with_sink);
      log_.clear();
      const size_t boxes = presenter_.boxes().size();
      EXPECT_EQ(user_->CanChangePassword(Bstr(u"Secret-1").Get()), c.expected);
      // GetPerms is the only thing logging during this call, so a non-empty log means the set was
      // asked for.
      EXPECT_EQ(!log_.empty(), c.asked_for_perms);
      if (c.box == nullptr || !with_sink) {
        EXPECT_EQ(presenter_.boxes().size(), boxes);
      } else {
        ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
        EXPECT_EQ(presenter_.boxes().back().text, c.box);
        // Masking with 0xF0 keeps only the icon bits of the message-box type.
        EXPECT_EQ(presenter_.boxes().back().type & 0xF0u, MB_ICONERROR);
      }
      user_->Shutdown();
    }
  }
}

TEST_F(UserObjTest, ThePolicyAppliesToEveryone) {
  struct Case {
    std::u16string password;
    LONG minimum;
    HRESULT minimum_answer;
    HRESULT expected;
    const char* box;
  } cases[] = {
      {u"Secret-1", 8, S_OK, S_OK, nullptr},
      {u"", 0, S_OK, S_OK, nullptr},
      {u"", 8, E_FAIL, S_OK, nullptr},  // a failing minimum counts as none
      {u"Secret", 8, S_OK, E_FAIL, "The password must have at least 8 characters."},
      {u"with blank", 0, S_OK, E_FAIL, "A password may contain only letters"},
      {u"col:on", 0, S_OK, E_FAIL, "A password may contain only letters"},
      {std::u16string(u"a\0b", 3), 0, S_OK, E_FAIL, "A password may contain only letters"},
      {std::u16string(128, u'x'), 200, S_OK, E_FAIL, "The password is too long"},
      // The character set is checked first, the length last.
      {std::u16string(128, u' '), 200, S_OK, E_FAIL, "A password may contain only letters"},
      {std::u16string(199, u'x') + u" ", 0, S_OK, E_FAIL, "A password may contain only letters"},
  };
  // With no current user every right is granted, so only the policy decides each case.
  manager_->null_user = true;
  Name(u"jdoe");
  Attach();
  // Traced: 128 units are refused as too long even where the minimum asks for 200, and a blank at
  // the end of 200 units is refused for its characters before any length check.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.password.begin(), c.password.end()));
    manager_->minimum = c.minimum;
    manager_->minimum_answer = c.minimum_answer;
    const size_t boxes = presenter_.boxes().size();
    EXPECT_EQ(user_->CanChangePassword(Bstr(c.password).Get()), c.expected);
    if (c.box == nullptr) {
      EXPECT_EQ(presenter_.boxes().size(), boxes);
    } else {
      ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
      // A prefix match, since each refusal text continues past what the case gives.
      EXPECT_EQ(presenter_.boxes().back().text.rfind(c.box, 0), 0u)
          << presenter_.boxes().back().text;
    }
  }
}

TEST_F(UserObjTest, APasswordChangeIsStoredDatedAuditedAndReported) {
  // A fixed clock makes the change date exactly 46000.75.
  SetClockForTesting([] { return 46000.75; });
  manager_->null_user = true;
  Name(u"jdoe");
  Attach();
  ASSERT_EQ(user_->put_Password(Bstr(u"Secret-1").Get()), S_OK);
  EXPECT_EQ(Password(), u"Secret-1");
  DATE changed = 0;
  ASSERT_EQ(user_->GetPasswordLastChanged(&changed), S_OK);
  EXPECT_EQ(changed, 46000.75);
  // The audit entry is written before the node is told of property 11.
  EXPECT_EQ(log_, (std::vector<std::string>{"audit The password of user \"jdoe\" was changed.",
                                            "PropChanged 11 (own)"}));
  // An empty password is kept as the empty string, not as none.
  ASSERT_EQ(user_->put_Password(nullptr), S_OK);
  EXPECT_EQ(Password(), u"");
  ResetClockForTesting();
}

TEST_F(UserObjTest, APasswordThatWouldNotReadBackIsRefused) {
  if (CipherSalt != "KRDMPTX739-wbzf") GTEST_SKIP() << "built with another cipher salt";
  manager_->null_user = true;
  Name(u"jdoe");
  ASSERT_EQ(user_->put_Password(nullptr), E_FAIL);  // no manager attached yet
  Attach();
  ASSERT_EQ(user_->put_Password(Bstr(u"Secret-1").Get()), S_OK);
  // Clearing the log keeps only what the refused put would add.
  log_.clear();
  // Found by a search outside this code: "nn" enciphers to units 309d 64b5 0000 4c29, so its
  // stored form is cut after two units.
  EXPECT_EQ(user_->put_Password(Bstr(u"nn").Get()), E_FAIL);
  EXPECT_EQ(Password(), u"Secret-1");
  // A refused password leads to neither an audit entry nor a property report.
  EXPECT_TRUE(log_.empty());
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text.rfind("This password cannot be stored", 0), 0u);
  EXPECT_EQ(presenter_.boxes()[0].caption, "Password");
  // The quiet check refuses it too, without a word; it stores nothing when it agrees.
  IZARUserPasswordCheck* check = user_.Get();
  // VARIANT_FALSE keeps the check silent; with VARIANT_TRUE the same refusal shows a box, as the
  // count below shows.
  EXPECT_EQ(check->CheckNewPassword(Bstr(u"nn").Get(), VARIANT_FALSE), E_FAIL);
  EXPECT_EQ(check->CheckNewPassword(Bstr(u"Other-22").Get(), VARIANT_FALSE), S_OK);
  EXPECT_EQ(check->CheckNewPassword(Bstr(u"has blank").Get(), VARIANT_FALSE), E_FAIL);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(check->CheckNewPassword(Bstr(u"nn").Get(), VARIANT_TRUE), E_FAIL);
  EXPECT_EQ(presenter_.boxes().size(), 2u);
  // Agreeing to "Other-22" stored nothing, so the earlier password stays.
  EXPECT_EQ(Password(), u"Secret-1");
  EXPECT_TRUE(log_.empty());
}

TEST_F(UserObjTest, TheSetterCoreShowsItsRefusalsOnlyWhenAsked) {
  manager_->null_user = true;
  Name(u"jdoe");
  Attach();
  IZARUserPasswordCheck* setter = user_.Get();
  // The second argument decides whether a refusal shows a box; success stores the password either
  // way.
  EXPECT_EQ(setter->SetNewPassword(Bstr(u"has blank").Get(), VARIANT_FALSE), E_FAIL);
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(setter->SetNewPassword(Bstr(u"has blank").Get(), VARIANT_TRUE), E_FAIL);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(setter->SetNewPassword(Bstr(u"Quiet-22").Get(), VARIANT_FALSE), S_OK);
  EXPECT_EQ(Password(), u"Quiet-22");
}

TEST_F(UserObjTest, TheAdministratorsPasswordIsTheBuildsSetting) {
  manager_->null_user = true;
  // Resetting to the administrator before attaching gives the record the built-in password.
  ASSERT_EQ(user_->Reset(ert_Admin), S_OK);
  Attach();
  IZARUserPasswordCheck* check = user_.Get();
  EXPECT_EQ(user_->put_Password(Bstr(u"Secret-1").Get()), E_FAIL);
  EXPECT_EQ(check->CheckNewPassword(Bstr(u"Secret-1").Get(), VARIANT_TRUE), E_FAIL);
  EXPECT_EQ(Password(), BuiltInAdministratorPassword);
  EXPECT_TRUE(log_.empty());
  // Refusing the administrator's change shows nothing and logs nothing, even when the check is
  // asked to show its refusal.
  EXPECT_TRUE(presenter_.boxes().empty());
  // The setting itself is a password that a save keeps.
  EXPECT_TRUE(StoredPasswordReadsBack(Bstr(BuiltInAdministratorPassword).Get()));
}

}  // namespace
}  // namespace users_groups_test
