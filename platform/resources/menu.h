// Menus: built in code or loaded from a resource module's menu table, as handles that the host
// shows as pop-ups. A destroyed handle is never given out again in the process, so asking
// IsMenu of a stale handle is safe and answers false.
#pragma once

#include <cstdint>

#include "platform/com/types.h"
#include "platform/modules/module.h"

struct MenuHandle;  // never defined: a handle is a number
using HMENU = MenuHandle*;
using UINT_PTR = uintptr_t;

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// What the item queries answer for a missing item or menu.
inline constexpr UINT kMenuNoItem = 0xFFFFFFFF;

HMENU CreateMenu();
HMENU CreatePopupMenu();

// A sub-menu (MF_POPUP, `item` is its HMENU) then belongs to this menu and is destroyed with it.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, const char* text);

BOOL IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);  // -1 for a handle that is not a menu

// The sub-menu of the popup item at `position`; null for any other item.
HMENU GetSubMenu(HMENU menu, int position);

// The command id at `position`: 0 for a separator, kMenuNoItem for a popup or a missing item.
UINT GetMenuItemID(HMENU menu, int position);

// The item is found by command (searching sub-menus too) or by position, as `flags` says.
// Copies the text cut to size - 1 bytes; a null buffer asks only for the length.
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // the item's MF_ flags, or kMenuNoItem

// Destroys the menu and every sub-menu it holds.
BOOL DestroyMenu(HMENU menu);

// Builds a menu from the module's menu table; null when the id is missing. The caller destroys it.
HMENU LoadMenu(HINSTANCE module, UINT id);
