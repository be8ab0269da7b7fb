/*
 * Matches texts against wildcard patterns and finds a pattern in a text from a byte offset, either
 * as a regular expression, as a wildcard pattern or as plain text. Plain text can optionally be
 * required to form a whole word. Every path steps over whole multibyte characters, found with
 * CharacterLength, so `?` and `*` consume characters, not single bytes.
 */
#include "util/text_search.h"

#include <string>
#include <string_view>

#include "util/multibyte.h"
#include "util/pattern_string.h"
#include "util/regex.h"
#include "util/str_pp.h"

namespace {

// Characters of different byte length never match; without case sensitivity each byte is compared
// after LowerAscii.
bool SameCharacter(std::string_view a, std::string_view b, bool case_sensitive) {
  if (a.size() != b.size()) return false;
  if (case_sensitive) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string_view CharacterAt(std::string_view text, size_t at) {
  return text.substr(at, CharacterLength(text.substr(at)));
}

// The start class also accepts '$' and '%', so a word may begin with them but a match may still be
// followed by them.
bool IsWordStartCharacter(char c) {
  return IsAsciiAlnum(c) || IsLeadByte(c) || c == '$' || c == '%' || c == '_';
}

bool IsWordEndCharacter(char c) { return IsAsciiAlnum(c) || IsLeadByte(c) || c == '_'; }

// Upper-cases ASCII letters, but not the character after a backslash: "\t" must stay a tab.
std::string UpperForRegex(std::string_view text) {
  std::string upper(text);
  for (size_t i = 0; i < upper.size(); ++i) {
    if (upper[i] == '\\') {
      ++i;
      continue;
    }
    upper[i] = UpperAscii(upper[i]);
  }
  return upper;
}

}  // namespace

bool WildcardMatch(const char* string, const char* pattern, bool case_sensitive) {
  const std::string_view text = string == nullptr ? "" : string;
  const std::string_view wild = pattern == nullptr ? "" : pattern;
  size_t t = 0;
  size_t p = 0;
  // Where the last star stood and the text position it is now tried to cover up to: a failure
  // later only ever goes back to the last star, so no recursion is needed.
  size_t star = std::string_view::npos;
  size_t star_text = 0;
  // Example: "a*c" against "abbc" puts star at 2 and star_text at 1; 'c' fails against both 'b's,
  // star_text moves to 2 and then 3, and 'c' then matches with both ends reached.
  for (;;) {
    if (p < wild.size() && wild[p] == '*') {
      while (p < wild.size() && wild[p] == '*') ++p;
      // One or more trailing stars match whatever text remains.
      if (p == wild.size()) return true;
      star = p;
      star_text = t;
      continue;
    }
    if (t == text.size() && p == wild.size()) return true;
    if (t < text.size() && p < wild.size()) {
      const std::string_view want = CharacterAt(wild, p);
      const std::string_view have = CharacterAt(text, t);
      if (want == "?" || SameCharacter(want, have, case_sensitive)) {
        t += have.size();
        p += want.size();
        continue;
      }
    }
    // Gives up when there is no star to retry or the last star already covers the whole text.
    if (star == std::string_view::npos || star_text >= text.size()) return false;
    star_text += CharacterAt(text, star_text).size();
    t = star_text;
    p = star;
  }
}

int32_t FindText(const char* pattern, const char* text, int32_t start, bool whole_word,
                 bool case_sensitive, bool regular_expression) {
  const std::string_view wanted = pattern == nullptr ? "" : pattern;
  const std::string_view whole = text == nullptr ? "" : text;
  // A negative start counts as 0; a start equal to the length searches an empty rest.
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) > whole.size()) return -1;
  const std::string_view rest = whole.substr(start);

  // Case folding upper-cases both pattern and subject; the offset found is relative to the rest,
  // hence adding start.
  if (regular_expression) {
    // Only the pattern has escapes; a backslash in the text is a character like any other.
    const std::string subject(rest);
    const std::string expression =
        case_sensitive ? std::string(wanted) : UpperForRegex(wanted);
    const PatternString compiled(expression.c_str());
    const int32_t found = RegexSearch(
        case_sensitive ? StrPP(subject.c_str()) : UpperCopy(subject.c_str()), compiled);
    return found < 0 ? -1 : start + found;
  }

  // A wildcard pattern is anchored at start and must match the entire rest, so the answer is start
  // or -1 and whole_word plays no part.
  if (wanted.find_first_of("*?") != std::string_view::npos) {
    const std::string tail(rest);
    return WildcardMatch(tail.c_str(), pattern, case_sensitive) ? start : -1;
  }

  for (size_t at = start; at < whole.size(); at += CharacterLength(whole.substr(at))) {
    if (whole_word) {
      // Example: searching "cat" as a whole word in "$cat cat" skips offset 1, which follows '$',
      // and answers 5.
      const bool after_word = at > 0 && IsWordStartCharacter(whole[at - 1]);
      if (after_word || !IsWordStartCharacter(whole[at])) continue;
    }
    if (whole.size() - at < wanted.size()) break;
    if (!SameCharacter(whole.substr(at, wanted.size()), wanted, case_sensitive)) continue;
    const size_t after = at + wanted.size();
    if (whole_word && after < whole.size() && IsWordEndCharacter(whole[after])) continue;
    return static_cast<int32_t>(at);
  }
  return -1;
}
