// The built-in and reserved name tests (user names ignore case, group names do not), the
// strings they load from the extension's language library, and the name order of the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "module/compare_names.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "resources/ids.h"
#include "tests/module/extension_files.h"
#include "tests/module/extension_language.h"

namespace {

using NameTests = ExtensionLanguageTest;

// A caller's module state with no resources is made current first. The strings still resolve, so
// LoadResourceString must read the extension's own language library and not the current scope's.
// An id with no string, such as 1, yields an empty string rather than an error.
TEST_F(NameTests, StringsComeFromTheExtensionsLibraryWhateverTheCallersState) {
  ModuleState caller;  // a caller whose own state has no resources
  ModuleStateScope scope(&caller);
  EXPECT_EQ(LoadResourceString(IDS_ADMIN_USER_NAME), "Administrator");
  EXPECT_EQ(LoadResourceString(IDS_ADMIN_GROUP_NAME), "Administrators");
  EXPECT_EQ(LoadResourceString(1), "");  // no such id
}

// The table pairs each function with its printed name, so a failure reads like
// IsAdminUserName("Administrators"). The user-name tests accept any case: "_administrator",
// "ADMINISTRATOR" and "everyone" all match. The group-name tests need the exact case:
// "administrators" and "EVERYONE" fail. A name can also fall under one test and not another:
// "System" is not built in but "system" is reserved, and "Everyone" is built in but not reserved.
TEST_F(NameTests, UserNamesIgnoreCaseGroupNamesDoNot) {
  using Test = bool (*)(std::string_view);
  const struct {
    Test test;
    const char* test_name;
    const char* name;
    bool expected;
  } cases[] = {
      {IsAdministratorName, "IsAdministratorName", "_Administrator", true},
      {IsAdministratorName, "IsAdministratorName", "_administrator", true},
      {IsAdministratorName, "IsAdministratorName", "Administrator", false},
      {IsAdminUserName, "IsAdminUserName", "Administrator", true},
      {IsAdminUserName, "IsAdminUserName", "ADMINISTRATOR", true},
      {IsAdminUserName, "IsAdminUserName", "Administrators", false},
      {IsBuiltInUserName, "IsBuiltInUserName", "everyone", true},
      {IsBuiltInUserName, "IsBuiltInUserName", "administrator", true},
      {IsBuiltInUserName, "IsBuiltInUserName", "System", false},
      {IsReservedUserName, "IsReservedUserName", "system", true},
      {IsReservedUserName, "IsReservedUserName", "Everyone", false},
      {IsAdminGroupName, "IsAdminGroupName", "Administrators", true},
      {IsAdminGroupName, "IsAdminGroupName", "administrators", false},
      {IsEveryoneGroupName, "IsEveryoneGroupName", "Everyone", true},
      {IsEveryoneGroupName, "IsEveryoneGroupName", "EVERYONE", false},
      {IsBuiltInGroupName, "IsBuiltInGroupName", "Everyone", true},
      {IsBuiltInGroupName, "IsBuiltInGroupName", "Administrators", true},
      {IsBuiltInGroupName, "IsBuiltInGroupName", "everyone", false},
      {IsBuiltInGroupName, "IsBuiltInGroupName", "", false},
  };
  // EXPECT rather than ASSERT, so every row is checked and reported even after an earlier row
  // fails.
  for (const auto& c : cases) {
    EXPECT_EQ(c.test(c.name), c.expected) << c.test_name << "(\"" << c.name << "\")";
  }
}

// The Bstr overloads convert the UTF-16 text before comparing, so case folding still applies
// ("aDMINISTRATOR" matches). A null BSTR counts as the empty name, which matches nothing while the
// language strings load.
TEST_F(NameTests, BstrFormsConvertFirstAndTakeNullAsEmpty) {
  const Bstr admin(u"aDMINISTRATOR");
  const Bstr group(u"administrators");
  EXPECT_TRUE(IsAdminUserName(admin.Get()));
  EXPECT_FALSE(IsAdminGroupName(group.Get()));
  EXPECT_FALSE(IsBuiltInUserName(static_cast<BSTR>(nullptr)));

  // A missing string is empty, so the empty name then matches it.
  ExtensionModuleState()->resource_handle = nullptr;
  EXPECT_TRUE(IsAdminUserName(static_cast<BSTR>(nullptr)));
  EXPECT_TRUE(IsEveryoneGroupName(static_cast<BSTR>(nullptr)));
  // IsAdministratorName still refuses the empty name even when the strings cannot be loaded.
  EXPECT_FALSE(IsAdministratorName(static_cast<BSTR>(nullptr)));
}

// CompareNames is a qsort comparator over NamedRecordEntry pointers, ordering by the raw bytes of
// the record names. Uppercase 'B' (0x42) comes before '_' (0x5F), which comes before lowercase 'a'
// (0x61). That gives "Beta", "_x", "alpha", then the two equal "beta" entries side by side.
TEST(CompareNames, SortsByteWiseWithCase) {
  const NamedRecord records[] = {{"beta"}, {"Beta"}, {"alpha"}, {"beta"}, {"_x"}};
  std::vector<NamedRecordEntry> entries;
  for (const NamedRecord& r : records) entries.push_back({&r});
  std::qsort(entries.data(), entries.size(), sizeof(NamedRecordEntry), CompareNames);
  std::vector<std::string> sorted;
  for (const NamedRecordEntry& e : entries) sorted.push_back(e.record->name);
  EXPECT_EQ(sorted, (std::vector<std::string>{"Beta", "_x", "alpha", "beta", "beta"}));

  // A proper prefix sorts first: "beta" against "betamax" gives -1. The results are exactly -1, 1
  // and 0, not just any negative or positive value.
  const NamedRecord longer{"betamax"};
  const NamedRecordEntry a{&records[0]}, b{&longer};
  EXPECT_EQ(CompareNames(&a, &b), -1);
  EXPECT_EQ(CompareNames(&b, &a), 1);
  EXPECT_EQ(CompareNames(&a, &a), 0);
}

}  // namespace
