/*
 * Reads the labels of menu items and searches a menu tree for a command in a numbered range by its
 * label. FindMenuCommand walks items in order, descends depth-first into sub-menus, and compares
 * labels read through MenuItemText.
 */
#include "apps/gatrix-host/menu_text.h"

#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"

std::u16string MenuItemText(HMENU menu, int position) {
  // The first call, with no buffer, only measures the length without the terminator; the buffer
  // gets one extra place for it, trimmed afterwards.
  const int length = GetMenuString(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  GetMenuString(menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
  text.resize(static_cast<size_t>(length));
  return Utf8ToUtf16(text);
}

LONG FindMenuCommand(HMENU menu, LONG first, LONG count, std::u16string_view text) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    // An item without a command id is searched as a sub-menu when it has one and skipped
    // otherwise.
    if (id == kMenuNoItem) {
      if (HMENU sub = GetSubMenu(menu, i); sub != nullptr) {
        if (LONG found = FindMenuCommand(sub, first, count, text); found != 0) return found;
      }
      continue;
    }
    const LONG command = static_cast<LONG>(id);
    // The range is half-open: first 51301 with count 1024 accepts 51301 through 52324.
    if (command >= first && command - first < count &&
        EqualsIgnoringAsciiCase(MenuItemText(menu, i), text)) {
      return command;
    }
  }
  return 0;
}
