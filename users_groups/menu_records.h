// The records a node offers by name in a context menu built at run time (the groups a user may
// join, the users a group may take in): kept with their names until the next menu, sorted by
// the bytes of the names, and shown as a pop-up whose entry i is command ID_CMD_DYNAMIC_FIRST + i.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/resources/menu.h"
#include "resources/ids.h"

template <typename Record>
struct MenuRecord {
  std::string name;
  ComPtr<Record> record;
};

// The most records a menu offers, the first ones of the list it is built from: the commands from
// ID_CMD_DYNAMIC_FIRST on are kept to that many.
inline constexpr size_t kMaxMenuRecords = 1024;

// The first kMaxMenuRecords records with their names, sorted by the names' bytes: letter case
// counts, so upper-case names come first, and records of equal names stay in the order given.
template <typename Record>
std::vector<MenuRecord<Record>> SortedByName(std::vector<ComPtr<Record>> records) {
  if (records.size() > kMaxMenuRecords) records.resize(kMaxMenuRecords);
  std::vector<MenuRecord<Record>> entries;
  entries.reserve(records.size());
  for (auto& record : records) {
    Bstr name;
    record->get_Name(name.Out());
    entries.push_back({Utf8FromBstr(name.Get()), std::move(record)});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const MenuRecord<Record>& a, const MenuRecord<Record>& b) {
                     return a.name < b.name;
                   });
  return entries;
}

// The entry a command of the pop-up stands for; null for any other command.
template <typename Record>
const MenuRecord<Record>* MenuEntryOf(const std::vector<MenuRecord<Record>>& entries,
                                      LONG command) {
  const LONG first = static_cast<LONG>(ID_CMD_DYNAMIC_FIRST);
  if (command < first || command - first >= static_cast<LONG>(entries.size())) return nullptr;
  return &entries[static_cast<size_t>(command - first)];
}

// A new pop-up with one item per entry; without entries only the placeholder item, whose text
// is `empty_text_id`. The caller destroys it, or the menu it is put in does.
template <typename Record>
HMENU MenuRecordsPopup(const std::vector<MenuRecord<Record>>& entries, int empty_text_id) {
  HMENU popup = CreatePopupMenu();
  for (size_t i = 0; i < entries.size(); ++i) {
    AppendMenu(popup, MF_STRING, static_cast<UINT_PTR>(ID_CMD_DYNAMIC_FIRST) + i,
               entries[i].name.c_str());
  }
  if (entries.empty()) {
    AppendMenu(popup, MF_STRING, ID_CMD_DYNAMIC_PLACEHOLDER,
               LoadResourceString(empty_text_id).c_str());
  }
  return popup;
}
