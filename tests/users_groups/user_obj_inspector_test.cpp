// How the inspector shows a user record: hidden and read-only properties, display names, and the
// Windows account's own dialog with the look-up that keeps one account to one user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/nt_account_dialog.h"
#include "tests/support/extension_classes.h"
#include "tests/users_groups/user_obj_fixture.h"

namespace users_groups_test {
namespace {

// The operating-system test, answering as the test says.
class OsVersionAnswer : public ComObject<OsVersionAnswer, IZAROsVersion> {
 public:
  // Static because the record makes its own instance through the replaced class factory, so the
  // test can only set the answer before the record is created.
  static inline LONG win_nt = 0;
  HRESULT IsWinNT(LONG* is_win_nt) override {
    *is_win_nt = win_nt;
    return S_OK;
  }
};

class UserObjInspectorTest : public UserObjTest {
 protected:
  void SetUp() override {
    UserObjTest::SetUp();
    // Every creation of the operating-system class from here on yields OsVersionAnswer, so the
    // record learns the system family from win_nt.
    classes_.Replace(CLSID_ZAROsVersion, &OsVersionAnswer::CreateInstance);
  }
  void TearDown() override {
    // The hook captures the test's locals by reference, so it is removed before those locals are
    // gone.
    SetNtAccountDialogForTesting({});
    UserObjTest::TearDown();
  }
  // A record made on a system of the NT family or not.
  void Make(bool win_nt, std::u16string_view name = u"jdoe") {
    // The previous record is shut down here, because the fixture's TearDown only shuts down the
    // one user_ holds last.
    if (user_) user_->Shutdown();
    OsVersionAnswer::win_nt = win_nt ? 1 : 0;
    ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
    // The host's own identity must follow the new record, just as the fixture's SetUp set it for
    // the first one.
    ASSERT_EQ(user_->GetGUID(&host_->own), S_OK);
    // Naming comes before Attach, while no parent is attached that would be told of the change.
    Name(name);
    Attach();
  }
  LONG Hidden(DISPID id) {
    // Starting at -1 makes an output the record never writes fail against both 0 and 1.
    LONG hidden = -1;
    EXPECT_EQ(user_->IsPropertyHidden(nullptr, id, &hidden), S_OK);
    return hidden;
  }
  VARIANT_BOOL ReadOnly(DISPID id) {
    VARIANT_BOOL read_only = -1;
    EXPECT_EQ(user_->IsPropertyReadOnly(nullptr, id, &read_only), S_OK);
    return read_only;
  }
  std::string Account() {
    Bstr login, authority;
    EXPECT_EQ(user_->get_SecureLoginName(login.Out()), S_OK);
    EXPECT_EQ(user_->get_SecureAuthority(authority.Out()), S_OK);
    // Gives, for example, "jd@PLANT" for login "jd" and authority "PLANT".
    return Utf8FromBstr(login.Get()) + "@" + Utf8FromBstr(authority.Get());
  }

  ExtensionClasses classes_;
};

TEST_F(UserObjInspectorTest, HiddenProperties) {
  struct Case {
    bool win_nt;
    int auth_type;
    LONG account_hidden;
  } cases[] = {{true, 2, 0}, {true, 1, 1}, {false, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.auth_type);
    Make(c.win_nt);
    // The provider is set after attaching, yet the cases differ, so the record asks the manager
    // each time hiddenness is queried: 22 and 23 show only for NT with provider 2; {true, 1} and
    // {false, 2} both hide them.
    manager_->auth_type = c.auth_type;
    // These properties are hidden or shown the same way on every system and for every provider.
    for (DISPID id : {11, 13, 14}) EXPECT_EQ(Hidden(id), 1) << id;
    for (DISPID id : {3, 4, 10, 12, 16, 17}) EXPECT_EQ(Hidden(id), 0) << id;
    EXPECT_EQ(Hidden(22), c.account_hidden);
    EXPECT_EQ(Hidden(23), c.account_hidden);
  }
  // Without a manager nobody can say that Windows authenticates.
  UseManager(false);
  // The provider left from the last case is 2, so only the missing manager hides property 22 here.
  Make(true);
  EXPECT_EQ(Hidden(22), 1);
}

TEST_F(UserObjInspectorTest, OnlyTheAuthorityIsEverReadOnly) {
  struct Case {
    bool win_nt;
    std::u16string_view name;
    VARIANT_BOOL authority;
  } cases[] = {{true, u"jdoe", 1}, {false, u"jdoe", 0}, {false, u"ADMINISTRATOR", 1}};
  for (const Case& c : cases) {
    Make(c.win_nt, c.name);
    // The authority is read-only on the NT family, and off it only for the record named
    // "ADMINISTRATOR".
    EXPECT_EQ(ReadOnly(23), c.authority);
    for (DISPID id : {3, 11, 22}) EXPECT_EQ(ReadOnly(id), 0);
  }
}

TEST_F(UserObjInspectorTest, CustomEditsAndNames) {
  for (bool win_nt : {true, false}) {
    SCOPED_TRACE(win_nt);
    Make(win_nt);
    LONG result = -1;
    ASSERT_EQ(user_->SupportCustomEditDialog(nullptr, 22, &result), S_OK);
    // Only property 22 offers a dialog here, and only on NT, although HasCustomEditDialog below
    // answers S_OK for both 22 and 23 there.
    EXPECT_EQ(result, win_nt ? 1 : 0);
    ASSERT_EQ(user_->SupportCustomEditDialog(nullptr, 23, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(user_->HasCustomEditDialog(22), win_nt ? S_OK : S_FALSE);
    EXPECT_EQ(user_->HasCustomEditDialog(23), win_nt ? S_OK : S_FALSE);
    EXPECT_EQ(user_->HasCustomEditDialog(3), S_FALSE);
    // A property without a dialog still returns S_OK, with result 0.
    ASSERT_EQ(user_->DisplayCustomEditDialog(nullptr, nullptr, 3, &result), S_OK);
    EXPECT_EQ(result, 0);
  }
  // One implementation answers both interfaces.
  ComPtr<IZARPropertyInspectorCustomEdit> edit;
  ComPtr<IZARPropertyInspectorCustomEdit2> edit2;
  ASSERT_EQ(ComQuery(static_cast<IZARACUserObj*>(user_.Get()), &edit), S_OK);
  ASSERT_EQ(ComQuery(static_cast<IZARACUserObj*>(user_.Get()), &edit2), S_OK);
  // The static_cast works because the second interface derives from the first, so equal pointers
  // show that both queries reach the same object part.
  EXPECT_EQ(static_cast<IZARPropertyInspectorCustomEdit*>(edit2.Get()), edit.Get());

  struct Name {
    DISPID id;
    const char* text;  // null: the property's own name
  } names[] = {{3, "Name"}, {11, "Password"}, {23, "Windows Domain"}, {17, nullptr},
               {22, nullptr}, {1, nullptr}, {15, nullptr}, {24, nullptr}};
  for (const Name& n : names) {
    SCOPED_TRACE(n.id);
    Bstr text;
    LONG result = -1;
    // Result 1 means the record supplies the name; 3, 11 and 23 get fixed text, 17 and 22 take
    // theirs from the language, and the others get none.
    ASSERT_EQ(user_->GetCustomPropertyName(nullptr, n.id, text.Out(), &result), S_OK);
    if (n.text != nullptr) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(Utf8FromBstr(text.Get()), n.text);
    } else if (n.id == 17 || n.id == 22) {
      EXPECT_EQ(result, 1);  // named too, whatever the language says
      EXPECT_FALSE(text.IsNull());
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(text.Length(), 0u);
    }
  }
}

TEST_F(UserObjInspectorTest, TheWindowsAccountDialog) {
  struct Case {
    const char* what;
    int button;
    NtAccountChoice chosen;
    HRESULT remote_answer;
    const char* account;  // after
    std::vector<std::string> log;
    bool box;
  } cases[] = {
      {"cancelled", IDCANCEL, {u"jsmith", u"PLANT"}, S_FALSE, "jd@PLANT", {}, false},
      {"unchanged", IDOK, {u"JD", u"plant"}, S_FALSE, "jd@PLANT", {}, false},
      {"free", IDOK, {u"jsmith", u"PLANT"}, S_FALSE, "jsmith@PLANT",
       {"IsRemoteUserOnLocal PLANT jsmith", "PropChanged 22 (own)"}, false},
      {"other domain", IDOK, {u"jd", u"OFFICE"}, S_FALSE, "jd@OFFICE",
       {"IsRemoteUserOnLocal OFFICE jd", "PropChanged 22 (own)"}, false},
      {"taken", IDOK, {u"boss", u"PLANT"}, S_OK, "jd@PLANT",
       {"IsRemoteUserOnLocal PLANT boss"}, true},
      {"look-up fails", IDOK, {u"boss", u"PLANT"}, E_FAIL, "jd@PLANT",
       {"IsRemoteUserOnLocal PLANT boss"}, true},
  };
  // Traced: an OK with the same account in other letter case changes nothing and asks nothing; a
  // new account is looked up, and S_FALSE (no other user mapped) lets it through with a
  // PropChanged for 22; S_OK or a failed look-up refuses it with a box.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(true);
    ASSERT_EQ(user_->put_SecureLoginName(Bstr(u"jd").Get()), S_OK);
    ASSERT_EQ(user_->put_SecureAuthority(Bstr(u"PLANT").Get()), S_OK);
    // Setting the account logged changes of its own, so the log is cleared to keep only the edit's
    // entries.
    log_.clear();
    manager_->remote_answer = c.remote_answer;
    std::vector<std::string> shown;
    // The hook stands in for the dialog: it records what it was shown and fills the choice only
    // when OK is pressed.
    SetNtAccountDialogForTesting([&](std::u16string_view user, std::u16string_view authority,
                                     std::u16string_view login, HWND,
                                     NtAccountChoice* choice) {
      shown.push_back(Utf16ToUtf8(user) + " " + Utf16ToUtf8(authority) + " " +
                      Utf16ToUtf8(login));
      if (c.button == IDOK) *choice = c.chosen;
      return c.button;
    });
    // The presenter lives across cases, so only boxes added by this edit are counted.
    const size_t boxes = presenter_.boxes().size();
    LONG result = 0;
    ASSERT_EQ(user_->DisplayCustomEditDialog(nullptr, nullptr, 22, &result), S_OK);
    // Result is 1 whatever the button or the look-up answer, as long as the dialog was shown.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"jdoe PLANT jd"}));
    EXPECT_EQ(Account(), c.account);
    EXPECT_EQ(log_, c.log);
    ASSERT_EQ(presenter_.boxes().size(), boxes + (c.box ? 1 : 0));
    if (c.box) {
      EXPECT_EQ(presenter_.boxes().back().text,
                "Another user is already mapped to this Windows account, so the account of "
                "this user stays \"jd\".");
      EXPECT_EQ(presenter_.boxes().back().caption, "Windows Account");
      EXPECT_EQ(presenter_.boxes().back().type, MB_OK);
    }
  }
}

TEST_F(UserObjInspectorTest, TheEditShowsTheAccountDialogWithTheRecordsAccount) {
  Make(true);
  ASSERT_EQ(user_->put_SecureLoginName(Bstr(u"jd").Get()), S_OK);
  ASSERT_EQ(user_->put_SecureAuthority(Bstr(u"PLANT").Get()), S_OK);
  log_.clear();
  // No hook is installed here, so the real dialog runs under the scripted presenter, which checks
  // the fields it was filled with, types a new login and cancels.
  presenter_.OnDialog(NTAccountDlg::kTemplateId)
      .Inspect([](Dialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(NTAccountDlg::kAuthority), "PLANT");
        EXPECT_EQ(dialog.GetDlgItemText(NTAccountDlg::kLoginName), "jd");
      })
      .Type(NTAccountDlg::kLoginName, "jsmith")
      .Cancel();
  LONG result = 0;
  ASSERT_EQ(user_->DisplayCustomEditDialog(nullptr, nullptr, 22, &result), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Account(), "jd@PLANT") << "a cancelled dialog changes nothing";
  // Typing without OK leads to no look-up and no PropChanged.
  EXPECT_TRUE(log_.empty());
  // An empty problem list means every scripted step found the dialog and control it expected.
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace users_groups_test
