// The account listing over a service that hands out scripted pages: every page is taken until
// the service says there is no more, and a failing page, the same page twice or ten thousand
// pages end it with what was listed so far.
#include "manager/account_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/manager/account_service_double.h"

namespace manager_test {
namespace {

// `count` pages of one name each ("n0", "n1", ...), each saying there is more.
std::vector<std::string> NumberedNames(size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back("n" + std::to_string(i));
  return names;
}
std::vector<AccountPage> Numbered(size_t count) {
  std::vector<AccountPage> pages;
  for (const std::string& name : NumberedNames(count)) pages.push_back({S_OK, {name}, 1});
  return pages;
}

TEST(AccountListing, TakesPagesUntilNoMoreOrAFailure) {
  struct Case {
    const char* what;
    std::vector<AccountPage> pages;
    HRESULT result;
    std::vector<std::string> listed;
    size_t calls;
  } cases[] = {
      {"three pages", PagesOf({"a", "b", "c", "d", "e"}, 2), S_OK, {"a", "b", "c", "d", "e"}, 3},
      {"no accounts", PagesOf({}, 2), S_OK, {}, 1},
      {"a failure mid-way", {{S_OK, {"a", "b"}, 1}, {E_FAIL, {"c"}, 0}}, E_FAIL, {"a", "b"}, 2},
      {"S_FALSE ends it too", {{S_OK, {"a"}, 1}, {S_FALSE, {"b"}, 0}}, S_FALSE, {"a"}, 2},
      // A service may page with one cookie; the same page twice, or no end, is a runaway.
      {"one cookie for every page",
       {{S_OK, {"a"}, 1, false}, {S_OK, {"b"}, 1, false}, {S_OK, {"c"}, 0, false}},
       S_OK,
       {"a", "b", "c"},
       3},
      {"the same page again",
       {{S_OK, {"a", "b"}, 1, false}, {S_OK, {"a", "b"}, 1, false}, {S_OK, {"x"}, 0, false}},
       S_OK,
       {"a", "b"},
       2},
      {"no end in sight", Numbered(10001), S_OK, NumberedNames(10000), 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AccountServiceDouble::script = {};
    AccountServiceDouble::script.pages["DC01"] = c.pages;
    ComPtr<INTAuthentication> service;
    ASSERT_EQ(AccountServiceDouble::CreateInstance(nullptr, IidOf<INTAuthentication>(),
                                                   service.ReleaseAndGetVoidAddress()),
              S_OK);
    std::vector<std::string> listed;
    EXPECT_EQ(ListAccounts(service.Get(), Bstr(u"DC01").Get(),
                           [&](std::u16string_view name) { listed.push_back(Utf16ToUtf8(name)); }),
              c.result);
    EXPECT_EQ(listed, c.listed);
    EXPECT_EQ(AccountServiceDouble::script.calls.size(), c.calls);
  }
  EXPECT_EQ(ListAccounts(nullptr, nullptr, [](std::u16string_view) {}), E_POINTER);
}

}  // namespace
}  // namespace manager_test
