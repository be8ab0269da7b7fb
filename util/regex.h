// Searching, replacing and splitting with a PatternString. Matching is on bytes and
// case-sensitive. Every search has a budget of steps (10 million unless set lower); a search
// that runs out answers "no match" and sets RegexOverBudget until the next search.
#pragma once

#include <cstdint>
#include <memory>

#include "util/pattern_string.h"
#include "util/regex_matcher.h"
#include "util/str_pp.h"

// The byte offset of the first match in `subject`, or -1.
int32_t RegexSearch(const StrPP& subject, const PatternString& pattern);

// 1 when the first match in *target was replaced by `replacement`, else 0.
int32_t RegexReplaceFirst(const PatternString& pattern, const StrPP& replacement, StrPP* target);

// Replaces matches one after another, at most `maximum` (0: all), and answers their number.
// Each search goes on behind the inserted replacement, one byte further after an empty match.
int32_t RegexReplaceAll(const PatternString& pattern, const StrPP& replacement, StrPP* target,
                        int32_t maximum);

// Cuts `subject` at each match (searching on behind it, one byte further after an empty one)
// into *out: the pieces and an empty element after them. Answers the number of pieces, or 0
// with *out untouched when nothing matched. The last match found before stays as it was.
int32_t RegexSplit(const StrPP& subject, std::unique_ptr<StrPP[]>* out,
                   const PatternString& pattern);

// Position and length of the last match found; both 0 when the last search found none.
RegexMatch RegexLastMatch();
// True when the last search ran out of steps.
bool RegexOverBudget();
// Sets the budget of steps per search and answers the previous one.
uint64_t SetRegexStepBudget(uint64_t steps);

inline constexpr uint64_t kDefaultRegexStepBudget = 10'000'000;
