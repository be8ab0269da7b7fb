// Path texts taken apart and tidied without touching the file system. Both "\" and "/" count as
// separators and every function keeps the bytes it does not change exactly as it got them.
#pragma once

#include <string>
#include <string_view>

// Flags of NormalizeSeparators.
inline constexpr unsigned kPathAppendSeparator = 0x01;
inline constexpr unsigned kPathForwardSlashes = 0x02;  // "/" instead of "\"
inline constexpr unsigned kPathKeepDoubles = 0x04;
inline constexpr unsigned kPathKeepLeading = 0x08;
inline constexpr unsigned kPathKeepTrailing = 0x10;

// The folder before the last separator and the name after it; without a separator the name is
// the whole path and the folder empty.
void SplitPath(std::string_view path, std::string* folder, std::string* name);
// The path before the last ":", "\" or "/"; the whole path when it has none.
std::string ParentPath(std::string_view path);
// Makes every separator the flags' one; removes leading and trailing separators and collapses
// runs unless a flag keeps them; appends one separator with kPathAppendSeparator.
void NormalizeSeparators(std::string* path, unsigned flags);
// Cuts the suffix off the end as often as the text ends with it. An empty suffix changes nothing.
void TrimTrailingText(std::string* text, std::string_view suffix);
// Cuts blanks (space and tab, as isblank) off the end of a C string.
void TrimTrailingBlanks(char* text);
// Trims blanks on both sides and a pair of double quotes around the rest (the closing one
// optional), then blanks inside them at the end. Returns the start of what is left, inside `text`.
char* StripQuotes(char* text);
bool IsDotEntry(std::string_view name);
// "*" and "*.*" match every name. Otherwise the mask's pieces between "*" and "?" are looked for
// in order: a piece after "*" anywhere from the position reached (its first occurrence), any
// other piece right there; "?" steps over one UTF-8 character. Case folds ASCII letters only.
bool NameMatchesMask(std::string_view name, std::string_view mask, bool case_sensitive);
