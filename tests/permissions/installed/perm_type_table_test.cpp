// Which product areas the registry marks as installed. The marks are module-wide and only ever
// set, so this runs in an executable of its own, one step after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "permissions/perm_type_table.h"
#include "platform/registry/registry.h"

namespace {

std::vector<LONG> InstalledFlags() {
  std::vector<LONG> flags;
  for (int i = 0; i < GetPermTypeCount(); ++i) flags.push_back(GetPermTypeEntry(i).installed);
  return flags;
}

void AddArea(const std::string& name) {
  HKEY key = nullptr;
  const std::string path = std::string(kInstalledPermTypesKey) + "\\" + name;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(PermTypeTable, TheRegistryMarksAreasAndAMarkStays) {
  std::vector<std::string> names;
  for (int i = 0; i < GetPermTypeCount(); ++i) names.push_back(GetPermTypeEntry(i).display_name);
  EXPECT_EQ(names, (std::vector<std::string>{"Custom Projects", "Sentar", "Melcor", "Orlith",
                                             "Project", "Dravon", "Durodode", "Kelvane", "View",
                                             "Quend"}));

  // Without the key only the environment manager's own area counts.
  DetectInstalledPermTypes();
  EXPECT_EQ(InstalledFlags(), (std::vector<LONG>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));

  AddArea(std::string(130, 'A'));  // too long for the name buffer; listed first, then skipped
  AddArea("sENTAR");                // letter case aside, a row's name
  AddArea("Orlith ");               // a trailing blank is another name
  AddArea("Unknown");
  AddArea("view");
  DetectInstalledPermTypes();
  EXPECT_EQ(InstalledFlags(), (std::vector<LONG>{0, 1, 1, 0, 0, 0, 0, 0, 1, 0}));

  ASSERT_EQ(RegDeleteTree(HKEY_LOCAL_MACHINE, kInstalledPermTypesKey), ERROR_SUCCESS);
  DetectInstalledPermTypes();
  EXPECT_EQ(InstalledFlags(), (std::vector<LONG>{0, 1, 1, 0, 0, 0, 0, 0, 1, 0}));
}

}  // namespace
