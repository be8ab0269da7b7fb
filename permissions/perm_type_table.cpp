#include "permissions/perm_type_table.h"

#include <array>
#include <cstdint>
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

// The registry's content when the marks were last read. A mark is never taken back, so a
// registry that did not change since has nothing new to mark; each permissions list asks.
bool marks_read = false;
uint64_t marks_read_at = 0;

}  // namespace

int GetPermTypeCount() { return static_cast<int>(table.size()); }

const PermTypeEntry& GetPermTypeEntry(int index) { return table[static_cast<size_t>(index)]; }

void DetectInstalledPermTypes() {
  const uint64_t content = RegistryContentVersion();
  if (marks_read && marks_read_at == content) return;
  marks_read = true;
  marks_read_at = content;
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
