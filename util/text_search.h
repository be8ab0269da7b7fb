// The two text searches of the library: wildcard patterns and FindText, which finds a pattern
// as plain text, as a wildcard pattern or as a regular expression. Both step through UTF-8
// characters; ignoring case folds ASCII letters only.
#pragma once

#include <cstdint>

// '?' stands for one character, '*' (or a run of them) for any characters. Runs in time
// proportional to the product of the lengths, whatever the number of stars.
bool WildcardMatch(const char* string, const char* pattern, bool case_sensitive);

// The byte offset in `text` where `pattern` is found at or after `start` (negative counts as
// 0), or -1. A regular expression is searched in the text from `start`, both upper-cased unless
// case-sensitive (the pattern except the character after a backslash, which names an escape);
// a pattern with '*' or '?' must match the whole text from `start` (answering `start`); any
// other is compared at each character position, with `whole_word` only where a word begins and
// ends.
int32_t FindText(const char* pattern, const char* text, int32_t start, bool whole_word,
                 bool case_sensitive, bool regular_expression);
