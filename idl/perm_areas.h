// The product areas a group carries a permission set for, in the order every permissions list
// keeps them: the area's display name (also the registry subkey that marks it installed), the
// class of its set and the interface that permission queries ask for. The extension builds its
// permission-type table from these rows; a host names areas and asks for their sets by them.
#pragma once

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "platform/com/guid.h"

// The registry key under HKEY_LOCAL_MACHINE whose subkeys name the installed areas.
inline constexpr char kInstalledPermTypesKey[] =
    "SOFTWARE\\Corvel\\Tessary\\Gardix\\Access Control";

struct PermArea {
  const char* display_name;
  CLSID clsid;
  IID iid;
};

inline constexpr PermArea kPermAreas[] = {
    {"Custom Projects",
     CLSID_ZARACPerms3rdParty,
     {0xE0EC1350, 0x53F1, 0x11D2, {0x9F, 0xD0, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D}}},
    {"Sentar",
     CLSID_ZARACPermsLMControl,
     {0x2C2744E2, 0x7738, 0x11D1, {0xA6, 0x90, 0x86, 0x6B, 0x8B, 0xA8, 0x2E, 0x74}}},
    {"Melcor", CLSID_ZARACPermsLMManager, IidOf<IZARACPermsLMManager>()},
    {"Orlith",
     CLSID_ZARACPermsOrlith,
     {0x3D145592, 0x70FB, 0x11D1, {0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75}}},
    {"Project",
     CLSID_ZARACPermsProject,
     {0xC7ABF190, 0x3064, 0x11D2, {0xB8, 0x38, 0x00, 0x10, 0x4B, 0x6F, 0xF1, 0x6F}}},
    // An outside class: the area has no set unless something registers it.
    {"Dravon",
     {0x7C175292, 0xB541, 0x11D1, {0x9D, 0x2C, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D}},
     {0xD7816DDD, 0xBC45, 0x11D1, {0x9D, 0x4A, 0x00, 0xC0, 0xF0, 0x22, 0x38, 0x3D}}},
    {"Durodode",
     CLSID_ZARACPermsDurodode,
     {0xFB5C4AE6, 0x8280, 0x46F5, {0x8E, 0x2D, 0x47, 0x84, 0x24, 0xEE, 0xBF, 0x34}}},
    {"Kelvane",
     CLSID_ZARACPermsKelvane,
     {0x571250AC, 0x9FAC, 0x4FF1, {0x99, 0x1C, 0x99, 0xEC, 0xF2, 0x0E, 0x8A, 0xC9}}},
    {"View",
     CLSID_ZARACPermsLMView,
     {0x86FA9EE1, 0xDF7E, 0x11D1, {0xAE, 0x1F, 0x00, 0x60, 0x08, 0x48, 0x42, 0x5F}}},
    {"Quend",
     CLSID_ZARACPermsQuend,
     {0x3D145591, 0x70FB, 0x11D1, {0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75}}},
};
