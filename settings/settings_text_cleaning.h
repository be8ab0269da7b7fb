// The cleaning that the comment-list and plant-area dialogs apply before they close: lines split
// at CR LF, trimmed of the ASCII blanks (space, tab, CR, LF, VT, FF; never a byte of a multibyte
// character), bounded in characters. Kept apart from the dialogs so each
// rule can be checked on its own.
#pragma once

#include <string>
#include <string_view>

#include "settings/string_list.h"

inline constexpr size_t kAuditLineMostCharacters = 255;
inline constexpr size_t kPlantAreaMostCharacters = 50;
inline constexpr int kPlantAreasMost = 1200;

struct CleanedAuditList {
  std::string text;  // the lines that are not empty, each followed by CR LF
  bool cut = false;  // a line was longer than the limit
};
CleanedAuditList CleanAuditList(std::string_view text);

struct CleanedPlantAreas {
  std::string text;  // every line, the empty ones too, each followed by CR LF
  StringList names;  // the lines that are not empty, in their order
  bool cut = false;  // a name was longer than the limit
};
CleanedPlantAreas CleanPlantAreas(std::string_view text);

// The names sorted ignoring case, duplicates dropped, each followed by CR LF.
std::string SortedPlantAreas(StringList names);
