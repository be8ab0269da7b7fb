#include "permissions/perm_type_table.h"

#include <array>
#include <cstring>

#include "idl/gatrix_classes.h"
#include "idl/perm_areas.h"
#include "platform/registry/registry.h"
#include "platform/text/ascii_case.h"

namespace {

// The environment manager's own rights, which every change check reads, are always there.
std::array<PermTypeEntry, std::size(kPermAreas)> MakeTable() {
  std::array<PermTypeEntry, std::size(kPermAreas)> rows = {};
  for (size_t i = 0; i < rows.size(); ++i) {
    const PermArea& area = kPermAreas[i];
    rows[i] = {area.display_name, area.clsid, area.iid,
               IsEqualCLSID(area.clsid, CLSID_ZARACPermsLMManager) ? 1 : 0};
  }
  return rows;
}

// Module-wide: every permissions list shares these flags.
std::array<PermTypeEntry, std::size(kPermAreas)> table = MakeTable();

}  // namespace

int GetPermTypeCount() { return static_cast<int>(table.size()); }

const PermTypeEntry& GetPermTypeEntry(int index) { return table[static_cast<size_t>(index)]; }

void DetectInstalledPermTypes() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kInstalledPermTypesKey, 0,
                   KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  char name[128];
  for (DWORD index = 0;; ++index) {
    DWORD size = sizeof name;
    LONG result = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    // A name too long for the buffer matches no row; any other failure ends the walk, so a
    // failing key cannot keep it going forever.
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    for (PermTypeEntry& entry : table) {
      if (EqualsIgnoringAsciiCase(name, entry.display_name)) {
        entry.installed = 1;
        break;
      }
    }
  }
  RegCloseKey(key);
}
