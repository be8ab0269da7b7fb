// Runs a compiled regular expression over a subject. Backtracking keeps its choice points on
// the heap, and a budget of steps bounds the work of one search, so no pattern can exhaust the
// stack or run without end.
//
// Repetitions are greedy and stop when an iteration consumed nothing. At an alternation every
// alternative goes on with the rest of the program, and the complete match that ends furthest
// wins (the later alternative on equal ends); one that reaches the end of the subject wins at
// once.
#pragma once

#include <cstdint>
#include <string_view>

#include "util/regex_program.h"

struct RegexMatch {
  int32_t position = 0;
  int32_t length = 0;
};

enum class RegexOutcome { kMatch, kNoMatch, kOverBudget };

// Tries every start offset from `from` up to, not including, the end of `subject`; '^' holds
// only at offset 0 of `subject` and '$' only at its end.
RegexOutcome SearchRegexProgram(const RegexProgram& program, std::string_view subject,
                                int32_t from, uint64_t budget, RegexMatch* match);
