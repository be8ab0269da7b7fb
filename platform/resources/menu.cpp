/*
 * Keeps menus in a process-wide table under one mutex, each handle a number from a counter that
 * only counts up. A menu is a list of items; a popup item holds another menu's handle and owns it,
 * so DestroyTree follows popups down and erases them too. Items are found by position within one
 * menu, or by command id depth-first through sub-menus. LoadMenu builds a whole tree from a
 * resource's nested item tables and destroys the partial tree if building fails.
 */
#include "platform/resources/menu.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/resources/resource_module.h"

namespace {

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  std::string text;
  // Set only for MF_POPUP items; the sub-menu is owned and destroyed with this menu.
  HMENU sub_menu = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

struct MenuTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, Menu> menus;
  uintptr_t last = 0;
};

MenuTable& Table() {
  static MenuTable* table = new MenuTable;  // handles may be destroyed from static destructors
  return *table;
}

uintptr_t Key(HMENU menu) { return reinterpret_cast<uintptr_t>(menu); }

Menu* Find(MenuTable& table, HMENU menu) {
  auto found = table.menus.find(Key(menu));
  return found != table.menus.end() ? &found->second : nullptr;
}

HMENU NewMenu(MenuTable& table) {
  // Counting up, never reusing: a stale handle can only ever miss.
  const uintptr_t key = ++table.last;
  table.menus.emplace(key, Menu{});
  return reinterpret_cast<HMENU>(key);
}

// The item that `item` and `flags` name; by command the search descends into sub-menus.
MenuItem* FindItem(MenuTable& table, HMENU menu, UINT item, UINT flags, int depth = 0) {
  Menu* found = Find(table, menu);
  // The depth limit stops a cycle of popups, such as A inside B and B inside A, from recursing
  // without end.
  if (found == nullptr || depth > 64) return nullptr;
  if (flags & MF_BYPOSITION) {
    // By position only this menu's own items count; there is no descent.
    return item < found->items.size() ? &found->items[item] : nullptr;
  }
  // Depth-first in item order: a matching id inside an earlier popup wins over a later item of
  // this menu, and separators and popup items never match by command.
  for (MenuItem& entry : found->items) {
    if (entry.flags & MF_POPUP) {
      if (MenuItem* inner = FindItem(table, entry.sub_menu, item, flags, depth + 1)) return inner;
    } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
      return &entry;
    }
  }
  return nullptr;
}

void DestroyTree(MenuTable& table, HMENU menu, int depth) {
  auto found = table.menus.find(Key(menu));
  if (found == table.menus.end() || depth > 64) return;
  // The items are moved out first because the entry that found refers to is gone after erase.
  std::vector<MenuItem> items = std::move(found->second.items);
  table.menus.erase(found);
  for (const MenuItem& entry : items) {
    if (entry.flags & MF_POPUP) DestroyTree(table, entry.sub_menu, depth + 1);
  }
}

void Append(MenuTable& table, HMENU menu, UINT flags, UINT id, HMENU sub_menu, const char* text) {
  MenuItem entry;
  entry.flags = flags;
  entry.id = id;
  entry.sub_menu = sub_menu;
  if (text != nullptr && !(flags & MF_SEPARATOR)) entry.text = text;
  // The menu must already be in the table; AppendMenu and Build pass only handles they have just
  // checked or created.
  Find(table, menu)->items.push_back(std::move(entry));
}

UINT FlagsOf(uint32_t resource_flags) {
  // MF_STRING is zero, so an item with no resource flags is a plain enabled string.
  UINT flags = MF_STRING;
  if (resource_flags & kMenuItemSeparator) flags |= MF_SEPARATOR;
  if (resource_flags & kMenuItemGrayed) flags |= MF_GRAYED;
  if (resource_flags & kMenuItemChecked) flags |= MF_CHECKED;
  return flags;
}

// Fills `menu` from resource items; depth bounds a table that would nest without end.
bool Build(MenuTable& table, HMENU menu, const MenuItemResource* items, size_t count, int depth) {
  // Sixteen levels below the top are accepted. A null item array is allowed only with a count of
  // 0.
  if (depth > 16 || (items == nullptr && count != 0)) return false;
  for (size_t i = 0; i < count; ++i) {
    const MenuItemResource& item = items[i];
    if (item.flags & kMenuItemPopup) {
      // The sub-menu is attached before it is filled, so if a deeper level fails, LoadMenu's
      // DestroyTree still reaches it.
      HMENU sub_menu = NewMenu(table);
      Append(table, menu, FlagsOf(item.flags) | MF_POPUP, 0, sub_menu, item.text);
      if (!Build(table, sub_menu, item.items, item.item_count, depth + 1)) return false;
    } else {
      Append(table, menu, FlagsOf(item.flags), item.id, nullptr, item.text);
    }
  }
  return true;
}

}  // namespace

HMENU CreateMenu() {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  return NewMenu(table);
}

HMENU CreatePopupMenu() { return CreateMenu(); }

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, const char* text) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (Find(table, menu) == nullptr) return FALSE;
  if (flags & MF_POPUP) {
    const auto sub_menu = reinterpret_cast<HMENU>(item);
    // Only direct self-insertion is refused, and the sub-menu must already be a live menu.
    if (sub_menu == menu || Find(table, sub_menu) == nullptr) return FALSE;
    Append(table, menu, flags, 0, sub_menu, text);
  } else {
    Append(table, menu, flags, static_cast<UINT>(item), nullptr, text);
  }
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  return Find(table, menu) != nullptr ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  const Menu* found = Find(table, menu);
  return found != nullptr ? static_cast<int>(found->items.size()) : -1;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (position < 0) return nullptr;
  const MenuItem* item = FindItem(table, menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item != nullptr && (item->flags & MF_POPUP) ? item->sub_menu : nullptr;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (position < 0) return kMenuNoItem;
  const MenuItem* item = FindItem(table, menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (item == nullptr || (item->flags & MF_POPUP)) return kMenuNoItem;
  // A separator answers 0; any other plain item answers its command id.
  return (item->flags & MF_SEPARATOR) ? 0 : item->id;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  // The buffer is emptied first, so a miss leaves an empty string.
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  const MenuItem* found = FindItem(table, menu, item, flags);
  if (found == nullptr) return 0;
  if (buffer == nullptr) return static_cast<int>(found->text.size());
  if (size <= 0) return 0;
  // The text is cut to size - 1 to leave room for the NUL: "Open" with size 3 copies "Op" and
  // returns 2.
  const size_t length = std::min(found->text.size(), static_cast<size_t>(size) - 1);
  found->text.copy(buffer, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  const MenuItem* found = FindItem(table, menu, item, flags);
  // These are the stored MF_ flags, including MF_POPUP for a sub-menu item.
  return found != nullptr ? found->flags : kMenuNoItem;
}

BOOL DestroyMenu(HMENU menu) {
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (Find(table, menu) == nullptr) return FALSE;
  DestroyTree(table, menu, 0);
  return TRUE;
}

HMENU LoadMenu(HINSTANCE module, UINT id) {
  const MenuResource* resource = FindMenuResource(module, id);
  if (resource == nullptr) return nullptr;
  MenuTable& table = Table();
  std::lock_guard lock(table.mutex);
  HMENU menu = NewMenu(table);
  if (!Build(table, menu, resource->items, resource->item_count, 0)) {
    // Destroys the partially built tree, including the sub-menus already attached to it.
    DestroyTree(table, menu, 0);
    return nullptr;
  }
  return menu;
}
