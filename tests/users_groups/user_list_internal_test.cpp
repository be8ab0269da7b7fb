// Users the manager adds: each refusal's code in the order the checks are made, nothing stored
// for a refusal, and a new user findable by its GUID when it joins the everyone group.
#include <gtest/gtest.h>

#include "tests/users_groups/user_list_fixture.h"

namespace users_groups_test {
namespace {

TEST_F(UserListTest, AddUserInternalRefusesInTheOrderOfItsChecks) {
  Attach(/*with_sink=*/true);
  ASSERT_EQ(AddNamed(u"alice"), S_OK);
  host_->mapped.insert(u"CORP\\al");
  host_->minimum_password = 4;
  struct Case {
    const char* what;
    std::u16string name;
    std::u16string password;
    bool unregistered_node;
    HRESULT expected;
  } cases[] = {
      {"empty name", u"", u"long enough", false, E_INVALIDARG},
      {"bad character before length", u"a name with blanks and more", u"", false,
       ZAR_E_USER_NAME_CHARACTERS},
      {"21 characters", u"abcdefghij0123456789x", u"", false, ZAR_E_USER_NAME_LENGTH},
      {"no node class", u"ALICE", u"", true, E_FAIL},
      {"taken in another case", u"ALICE", u"", false, ZAR_E_USER_EXISTS},
      {"the reserved name", u"SYSTEM", u"", false, ZAR_E_USER_EXISTS},
      {"below the minimum", u"bob", u"abc", false, ZAR_E_USER_PASSWORD},
      {"refused by the record", u"bob", u"abcd!", false, ZAR_E_USER_PASSWORD},
      {"20 characters", u"abcdefghij0123456789", u"abcd", false, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unregistered_node) classes_.Remove(CLSID_ZARACUser);
    EXPECT_EQ(AddNamed(c.name, c.password), c.expected);
    if (c.unregistered_node) classes_.Replace(CLSID_ZARACUser, &UserNodeDouble::CreateInstance);
  }
  // A mapped account is refused whatever the name.
  ComPtr<IUnknown> record;
  EXPECT_EQ(list_->AddUserInternal(Bstr(u"carl").Get(), nullptr, Bstr(u"al").Get(),
                                   Bstr(u"CORP").Get(), record.GetAddressOf()),
            ZAR_E_USER_EXISTS);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"alice", "abcdefghij0123456789"}));
  EXPECT_EQ(host_->Entries("audit").size(), 2u);
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(UserListTest, AddUserInternalStoresTheUserWholeAndJoinsTheEveryoneGroupLast) {
  Attach();
  ComPtr<IUnknown> created;
  ASSERT_EQ(list_->AddUserInternal(Bstr(u"dora").Get(), Bstr(u"pw").Get(), Bstr(u"d.ora").Get(),
                                   Bstr(u"CORP").Get(), created.GetAddressOf()),
            S_OK);
  ComPtr<IZARACUserObj> found;
  ASSERT_EQ(list_->FindUserByAccount(Bstr(u"corp").Get(), Bstr(u"D.ORA").Get(),
                                     found.GetAddressOf()),
            S_OK);
  ComPtr<IUnknown> identity;
  ASSERT_EQ(ComQuery(found.Get(), &identity), S_OK);
  EXPECT_EQ(identity, created);
  Bstr password;
  found->get_Password(password.Out());
  EXPECT_EQ(password.View(), u"pw");
  // Neither shown nor selected; the everyone group's users find the new user by its GUID at once.
  EXPECT_EQ(UserNodeDouble::log, std::vector<std::string>{"UserAddedToGroup dora"});
  EXPECT_EQ(host_->Entries("audit"), std::vector<std::string>{"audit User \"dora\" was added."});
  EXPECT_EQ(host_->Entries("joined"), std::vector<std::string>{"joined, user found"});
}

}  // namespace
}  // namespace users_groups_test
