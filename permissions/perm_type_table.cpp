#include "permissions/perm_type_table.h"

#include <array>
#include <cstring>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "platform/registry/registry.h"
#include "platform/text/ascii_case.h"

namespace {

// Module-wide: every permissions list shares these flags.
std::array<PermTypeEntry, 10> table = {{
    {"Custom Projects",
     CLSID_ZARACPerms3rdParty,
     {0xE0EC1350, 0x53F1, 0x11D2, {0x9F, 0xD0, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D}},
     0},
    {"Sentar",
     CLSID_ZARACPermsLMControl,
     {0x2C2744E2, 0x7738, 0x11D1, {0xA6, 0x90, 0x86, 0x6B, 0x8B, 0xA8, 0x2E, 0x74}},
     0},
    // The environment manager's own rights, which every change check reads: always there.
    {"Melcor", CLSID_ZARACPermsLMManager, IidOf<IZARACPermsLMManager>(), 1},
    {"Orlith",
     CLSID_ZARACPermsOrlith,
     {0x3D145592, 0x70FB, 0x11D1, {0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75}},
     0},
    {"Project",
     CLSID_ZARACPermsProject,
     {0xC7ABF190, 0x3064, 0x11D2, {0xB8, 0x38, 0x00, 0x10, 0x4B, 0x6F, 0xF1, 0x6F}},
     0},
    // An outside class: the row has no set unless something registers it.
    {"Dravon",
     {0x7C175292, 0xB541, 0x11D1, {0x9D, 0x2C, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D}},
     {0xD7816DDD, 0xBC45, 0x11D1, {0x9D, 0x4A, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D}},
     0},
    {"Durodode",
     CLSID_ZARACPermsDurodode,
     {0xFB5C4AE6, 0x8280, 0x46F5, {0x8E, 0x2D, 0x47, 0x84, 0x24, 0xEE, 0xBF, 0x34}},
     0},
    {"Kelvane",
     CLSID_ZARACPermsKelvane,
     {0x571250AC, 0x9FAC, 0x4FF1, {0x99, 0x1C, 0x99, 0xEC, 0xF2, 0x0E, 0x8A, 0xC9}},
     0},
    {"View",
     CLSID_ZARACPermsLMView,
     {0x86FA9EE1, 0xDF7E, 0x11D1, {0xAE, 0x1F, 0x00, 0x60, 0x08, 0x48, 0x42, 0x5F}},
     0},
    {"Quend",
     CLSID_ZARACPermsQuend,
     {0x3D145591, 0x70FB, 0x11D1, {0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75}},
     0},
}};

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
