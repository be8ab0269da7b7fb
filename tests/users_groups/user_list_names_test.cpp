// The user list's name rules and its new users: the messages of a refused name, the default
// names of the new-user command, and the names made from Windows accounts with their pane lines.
#include <gtest/gtest.h>

#include "manager/nt_account_picker_dialog.h"
#include "tests/users_groups/user_list_fixture.h"

namespace users_groups_test {
namespace {

TEST_F(UserListTest, CanChangeNameShowsTheRuleANameBreaks) {
  Attach(/*with_sink=*/true);
  ASSERT_EQ(AddNamed(u"Alice"), S_OK);
  struct Case {
    std::u16string name;
    HRESULT expected;
    const char* message;  // part of the box's text; null: no box
  } cases[] = {
      {u"abcdefghij0123456789", S_OK, nullptr},                     // 20 characters
      {u"abcdefghij0123456789x", E_FAIL, "from 1 to 20 characters"},  // 21
      {u"abcdefghij01234567 9x", E_FAIL, "from 1 to 20 characters"},  // 21, a blank too
      {u"bad name", E_FAIL, "only the letters"},
      {u"b\u00e4r", E_FAIL, "only the letters"},
      {u"ALICE", E_FAIL, "\"ALICE\" already exists"},  // taken in another letter case
      {u"system", E_FAIL, "\"system\" already exists"},  // the reserved name
      {u"", S_OK, nullptr},  // refusing it is the caller's part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    const size_t boxes = presenter_.boxes().size();
    EXPECT_EQ(list_->CanChangeName(nullptr, Bstr(c.name).Get()), c.expected);
    EXPECT_EQ(list_->CanUseName(Bstr(c.name).Get()), c.expected == S_OK ? S_OK : S_FALSE);
    if (c.message == nullptr) {
      EXPECT_EQ(presenter_.boxes().size(), boxes);
      continue;
    }
    ASSERT_EQ(presenter_.boxes().size(), boxes + 2);
    EXPECT_NE(presenter_.boxes()[boxes].text.find(c.message), std::string::npos)
        << presenter_.boxes()[boxes].text;
    EXPECT_EQ(presenter_.boxes()[boxes].icon, "warning");
  }
}

TEST_F(UserListTest, NewUserCommandTakesTheNextFreeDefaultNameAndNeverReusesOne) {
  Attach(/*with_sink=*/true);
  ASSERT_EQ(AddNamed(u"user2"), S_OK);
  const LONG kNew = ZARACUserList::kCommandNewUser;
  EXPECT_EQ(list_->OnCommand(kNew), S_OK);
  EXPECT_EQ(list_->OnCommand(kNew), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"user2", "User1", "User3"}));
  ASSERT_EQ(list_->Delete(Bstr(u"User3").Get()), S_OK);
  EXPECT_EQ(list_->OnCommand(kNew), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"user2", "User1", "User4"}));
  // Each new user is audited, joins the everyone group, is selected and then renamed in place,
  // and the data set is saved.
  EXPECT_EQ(host_->Entries("audit"),
            (std::vector<std::string>{"audit User \"user2\" was added.",
                                      "audit User \"User1\" was added.",
                                      "audit User \"User3\" was added.",
                                      "audit User \"User3\" was deleted.",
                                      "audit User \"User4\" was added."}));
  EXPECT_EQ(host_->Entries("SaveGatrix").size(), 3u);
  const std::vector<std::string> expected_tail = {"UserAddedToGroup User4", "Select User4",
                                                  "OnCommand 49226 User4"};
  ASSERT_GE(UserNodeDouble::log.size(), expected_tail.size());
  EXPECT_EQ(std::vector<std::string>(UserNodeDouble::log.end() - 3, UserNodeDouble::log.end()),
            expected_tail);
}

TEST_F(UserListTest, NewUserCommandAddsNothingWhenItCannotAskOrMayNotEdit) {
  Attach(/*with_sink=*/true);
  const LONG kNew = ZARACUserList::kCommandNewUser;
  // A manager that can answer neither "mapped" nor "not mapped" ends the command.
  host_->mapping_answer = E_NOTIMPL;
  EXPECT_EQ(list_->OnCommand(kNew), S_FALSE);
  host_->mapping_answer = S_OK;
  // Not checked out here: the command is disabled, also when run without asking.
  host_->check_out = 2;
  list_->RefreshNodes(2);
  EXPECT_EQ(list_->OnCommand(kNew), S_FALSE);
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(host_->Entries("audit"), std::vector<std::string>{});
  EXPECT_EQ(host_->Entries("SaveGatrix"), std::vector<std::string>{});
}

TEST_F(UserListTest, NewUserWithTheFullListShowsTheLimitAndAddsNothing) {
  Attach(/*with_sink=*/true);
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(AddNamed(Utf8ToUtf16("u" + std::to_string(i))), S_OK);
  }
  EXPECT_EQ(AddNamed(u"one_more"), ZAR_E_USER_LIMIT);
  EXPECT_EQ(list_->OnCommand(ZARACUserList::kCommandNewUser), S_FALSE);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_NE(presenter_.boxes()[0].text.find("administrator is 1023"), std::string::npos)
      << presenter_.boxes()[0].text;
  EXPECT_EQ(presenter_.boxes()[0].caption, "Users");
  LONG count = 0;
  EXPECT_EQ(list_->GetUserCount(&count), S_OK);
  EXPECT_EQ(count, 1024);
}

TEST_F(UserListTest, NewUserAsksForTheNameAndPasswordWhenTheOwnListRequiresOne) {
  Attach(/*with_sink=*/true);
  host_->minimum_password = 4;
  presenter_.OnDialog(207).Cancel();
  presenter_.OnDialog(207)
      .Type(1013, "carol")
      .Type(1042, "secret")
      .Type(1038, "secret")
      .OK();
  EXPECT_EQ(list_->OnCommand(ZARACUserList::kCommandNewUser), S_FALSE);  // cancelled
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(list_->OnCommand(ZARACUserList::kCommandNewUser), S_OK);
  EXPECT_EQ(Names(), std::vector<std::string>{"carol"});
  ComPtr<IZARACUserObj> carol;
  ASSERT_EQ(list_->FindUserByName(Bstr(u"CAROL").Get(), carol.GetAddressOf()), S_OK);
  Bstr password;
  carol->get_Password(password.Out());
  EXPECT_EQ(password.View(), u"secret");
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(UserListTest, ARefusedPasswordMakesNoUser) {
  Attach(/*with_sink=*/true);
  host_->minimum_password = 1;
  UserRecordDouble::refused_password_character = u'x';
  presenter_.OnDialog(207).Type(1042, "xx").Type(1038, "xx").OK();
  EXPECT_EQ(list_->OnCommand(ZARACUserList::kCommandNewUser), S_FALSE);
  UserRecordDouble::refused_password_character = u'!';
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_EQ(host_->Entries("audit"), std::vector<std::string>{});
}

// The accounts the picker of the next import chooses.
std::vector<PickedNtAccount> g_chosen;
int PickChosen(LONG, std::vector<PickedNtAccount>* chosen) {
  *chosen = g_chosen;
  return IDOK;
}

class ImportTest : public UserListTest {
 protected:
  void SetUp() override {
    UserListTest::SetUp();
    previous_ = SetNtAccountPickerForTesting(&PickChosen);
    // Offered only on a platform of the NT family with Windows accounts as the provider.
    host_->provider = u"Windows";
  }
  void TearDown() override {
    SetNtAccountPickerForTesting(previous_);
    g_chosen.clear();
    UserListTest::TearDown();
  }
  NtAccountPicker previous_ = nullptr;
};

TEST_F(ImportTest, WindowsNamesBecomeUserNamesWithPaneLines) {
  Attach(/*with_sink=*/true);
  WithOutputPane();
  ASSERT_EQ(AddNamed(u"taken"), S_OK);
  host_->mapped.insert(u"CORP\\mapped");
  g_chosen = {
      {u"abcdefghijklmnopqrs", u"CORP"},        // 19: kept
      {u"ABCDEFGHIJKLMNOPQRST", u"CORP"},       // 20: cut, last character a digit
      {u"abcdefghijklmnopqrstuvwxy", u"CORP"},  // 25: 19 characters and a digit
      {u"jo-an.na", u"CORP"},                    // both characters removed
      {u"mapped", u"CORP"},                      // already mapped: skipped
      {u"TAKEN", u"CORP"},                       // the name is in use: skipped
  };
  EXPECT_EQ(list_->OnCommand(ZARACUserList::kCommandImportUsers), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"taken", "abcdefghijklmnopqrs",
                                               "ABCDEFGHIJKLMNOPQRS0", "abcdefghijklmnopqrs1",
                                               "joanna"}));
  EXPECT_EQ(PaneLines(),
            (std::vector<std::string>{
                "The Windows name \"ABCDEFGHIJKLMNOPQRST\" is too long; the user is named after "
                "its first characters, \"ABCDEFGHIJKLMNOPQRST\".",
                "The Windows name \"abcdefghijklmnopqrstuvwxy\" is too long; the user is named "
                "after its first characters, \"abcdefghijklmnopqrst\".",
                "The Windows name \"jo-an.na\" was changed to \"joan.na\": user names cannot hold "
                "that character.",
                "The Windows name \"joan.na\" was changed to \"joanna\": user names cannot hold "
                "that character.",
                "The Windows account \"mapped\" is already mapped to a user and was skipped.",
                "A user named \"TAKEN\" already exists.",
                "2 Windows accounts were skipped.",
                "4 names had to be changed.",
                "4 Windows accounts were imported.",
            }));
  // The mapping keeps the account's own name.
  ComPtr<IZARACUserObj> mapped;
  ASSERT_EQ(list_->FindUserByAccount(Bstr(u"corp").Get(), Bstr(u"JO-AN.NA").Get(),
                                     mapped.GetAddressOf()),
            S_OK);
  Bstr name;
  mapped->get_Name(name.Out());
  EXPECT_EQ(name.View(), u"joanna");
  EXPECT_EQ(host_->Entries("SaveGatrix").size(), 1u);
}

TEST_F(ImportTest, IsOfferedOnlyBesideTheOwnUserList) {
  Attach(/*with_sink=*/true);
  ComPtr<IUnknown> state;
  EXPECT_EQ(list_->OnUpdateCommandUI(ZARACUserList::kCommandImportUsers, state.GetAddressOf()),
            S_OK);
  host_->provider = u"access control USERS";
  ComPtr<IUnknown> no_state;
  EXPECT_EQ(list_->OnUpdateCommandUI(ZARACUserList::kCommandImportUsers, no_state.GetAddressOf()),
            S_FALSE);
  EXPECT_EQ(no_state, nullptr);
  EXPECT_EQ(list_->OnCommand(ZARACUserList::kCommandImportUsers), S_FALSE);
}

}  // namespace
}  // namespace users_groups_test
