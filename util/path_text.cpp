/*
 * Takes path texts apart, tidies them and matches names against wildcard masks, all on strings
 * alone. The functions stand apart from one another, except that StripQuotes trims with
 * TrimTrailingBlanks and NameMatchesMask walks its mask piece by piece with NextToken, stepping
 * over one character for each "?" with Utf8CharLength.
 */
#include "util/path_text.h"

#include <cstdint>
#include <cstring>

#include "platform/text/ascii_case.h"
#include "util/token_splitter.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Byte length of the character starting at `at`: the byte there plus every following byte of the
// form 10xxxxxx, so C3 A9 gives 2. The byte at `at` is not checked.
size_t Utf8CharLength(std::string_view text, size_t at) {
  size_t next = at + 1;
  while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  return next - at;
}

}  // namespace

void SplitPath(std::string_view path, std::string* folder, std::string* name) {
  const std::string copy(path);  // the outputs may be where `path` points
  folder->clear();
  name->clear();
  // "a/b\c" gives folder "a/b" and name "c"; a path ending in a separator gives an empty name.
  const size_t last = copy.find_last_of("\\/");
  if (last == std::string::npos) {
    *name = copy;
    return;
  }
  *folder = copy.substr(0, last);
  *name = copy.substr(last + 1);
}

std::string ParentPath(std::string_view path) {
  // Unlike SplitPath, ":" also counts here: "C:file" gives "C", and "C:\x" gives "C:".
  const size_t last = path.find_last_of(":\\/");
  return std::string(last == std::string_view::npos ? path : path.substr(0, last));
}

// The separators are made alike first, so the trimming steps that follow only look for one kind.
// With flags 0, "/a//b/" becomes "\a\\b\", then "a\\b\", then "a\\b", and finally "a\b".
void NormalizeSeparators(std::string* path, unsigned flags) {
  const char separator = (flags & kPathForwardSlashes) ? '/' : '\\';
  for (char& c : *path) {
    if (IsSeparator(c)) c = separator;
  }
  if (!(flags & kPathKeepLeading)) {
    // When the path holds only separators, find_first_not_of gives npos and the whole text is
    // erased.
    path->erase(0, path->find_first_not_of(separator));
  }
  if (!(flags & kPathKeepTrailing)) {
    while (!path->empty() && path->back() == separator) path->pop_back();
  }
  if (flags & kPathAppendSeparator) path->push_back(separator);
  // Collapsing runs last, so a kept trailing separator plus an appended one still ends up as a
  // single separator.
  if (!(flags & kPathKeepDoubles)) {
    std::string collapsed;
    collapsed.reserve(path->size());
    for (char c : *path) {
      if (c == separator && !collapsed.empty() && collapsed.back() == separator) continue;
      collapsed.push_back(c);
    }
    *path = std::move(collapsed);
  }
}

void TrimTrailingText(std::string* text, std::string_view suffix) {
  // An empty suffix always matches and never shortens the text, so without this guard the loop
  // below would never end.
  if (suffix.empty()) return;
  while (text->size() >= suffix.size() &&
         std::string_view(*text).substr(text->size() - suffix.size()) == suffix) {
    text->resize(text->size() - suffix.size());
  }
}

void TrimTrailingBlanks(char* text) {
  // UTF-8 continuation bytes are never blanks, so stepping back byte by byte stops at the same
  // place as stepping back by characters.
  size_t length = std::strlen(text);
  while (length > 0 && IsBlank(text[length - 1])) --length;
  text[length] = '\0';
}

// Writes into the buffer and returns a pointer inside it. Blanks just inside the opening quote
// stay: `  "a b " ` gives `a b`, and `" a"` gives ` a`.
char* StripQuotes(char* text) {
  while (IsBlank(*text)) ++text;
  TrimTrailingBlanks(text);
  if (*text == '"') {
    const size_t length = std::strlen(text);
    // A lone quote is the opening one, not also its own closing one.
    if (length > 1 && text[length - 1] == '"') text[length - 1] = '\0';
    ++text;
    TrimTrailingBlanks(text);
  }
  return text;
}

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

bool NameMatchesMask(std::string_view name, std::string_view mask, bool case_sensitive) {
  if (mask == "*.*" || mask == "*") return true;
  std::string folded_name;
  std::string folded_mask;
  if (!case_sensitive) {
    folded_name = LowerAscii(name);
    folded_mask = LowerAscii(mask);
    // The views are pointed at the folded copies, which live until the function returns.
    name = folded_name;
    mask = folded_mask;
  }
  size_t position = 0;
  char before = 0;  // the wildcard in front of the current piece
  int32_t token_position = 0;
  // Each round takes the next mask piece and the wildcard after it; the loop ends once NextToken
  // makes the position negative.
  while (token_position >= 0) {
    char after = 0;
    const std::string piece = NextToken(&token_position, mask, "*?", &after);
    // Keeps find and compare from starting past the end; compare would throw there.
    if (position > name.size()) return false;
    if (before == '*') {
      // Only the first occurrence is tried, with no second attempt: "aabc" fails against "*a?c",
      // because the "a" found at 0 leaves "b" where "c" is wanted.
      const size_t found = name.find(piece, position);
      if (found == std::string_view::npos) return false;
      position = found + piece.size();
    } else {
      if (name.compare(position, piece.size(), piece) != 0) return false;
      position += piece.size();
    }
    if (after == '?') {
      if (position >= name.size()) return false;
      position += Utf8CharLength(name, position);
    }
    before = after;
  }
  // The last piece has to reach the end of the name unless the mask ends in "*": "abc" fails
  // against "a*b", because the match stops at 2 of 3.
  return position == name.size() || (!mask.empty() && mask.back() == '*');
}
