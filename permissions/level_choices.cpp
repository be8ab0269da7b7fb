/*
 * Maps a level value to its resource text, and builds the inspector's drop-down entries from a
 * set's named levels; building the two arrays is left to MakePredefinedStrings.
 */
#include "permissions/level_choices.h"

#include <vector>

#include "module/predefined_strings.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"

std::string LevelText(std::span<const LevelChoice> levels, LONG value) {
  for (const LevelChoice& level : levels) {
    if (level.value == value) return LoadResourceString(static_cast<int>(level.text_id));
  }
  // Also the answer for an empty list.
  return LoadResourceString(IDS_UNKNOWN_VALUE);
}

HRESULT PredefinedLevelStrings(DISPID asked, DISPID level_id, std::span<const LevelChoice> levels,
                               CALPOLESTR* strings, CADWORD* cookies) {
  // Each output is cleared before any check, so every failing path leaves the caller with empty
  // arrays.
  if (strings != nullptr) *strings = {0, nullptr};
  if (cookies != nullptr) *cookies = {0, nullptr};
  if (strings == nullptr || cookies == nullptr) return E_POINTER;
  if (asked != level_id) return E_NOTIMPL;

  std::vector<PredefinedString> entries;
  entries.reserve(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) {
    // For levels {5, 9} the entries are "1 - text of 5" with cookie 5 and "2 - text of 9" with
    // cookie 9: the number is the position and the cookie is the value.
    entries.push_back({Utf8ToUtf16(std::to_string(i + 1) + " - " +
                                   LevelText(levels, levels[i].value)),
                       static_cast<DWORD>(levels[i].value)});
  }
  return MakePredefinedStrings(entries, strings, cookies);
}
