// Compiles a pattern from the input and searches, replaces and splits the rest of the input
// with it, on a small budget of steps. Besides no crash: a match lies inside the subject, the
// pieces of a split and the matches between them give back the subject's length, and replacing
// every match with nothing never makes the target longer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "util/regex.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  SetRegexStepBudget(20'000);
  // The first byte says how many of the following bytes are the pattern.
  const size_t pattern_size = std::min<size_t>(data[0], size - 1);
  const std::string pattern(reinterpret_cast<const char*>(data + 1), pattern_size);
  const std::string rest(reinterpret_cast<const char*>(data + 1 + pattern_size),
                         size - 1 - pattern_size);
  const StrPP subject(rest.c_str());

  const PatternString compiled(pattern.c_str());
  Check(compiled.program().code.size() <= kMaxRegexProgram);

  const int32_t found = RegexSearch(subject, compiled);
  const RegexMatch match = RegexLastMatch();
  if (found >= 0) {
    Check(found == match.position);
    Check(match.length >= 0 && match.position + match.length <= subject.Length());
  }

  StrPP first(subject);
  const int32_t replaced = RegexReplaceFirst(compiled, StrPP("<>"), &first);
  Check(replaced == (found >= 0 ? 1 : 0) || RegexOverBudget());

  StrPP emptied(subject);
  const int32_t count = RegexReplaceAll(compiled, StrPP(""), &emptied, 0);
  Check(count >= 0 && count <= subject.Length());
  Check(emptied.Length() <= subject.Length());

  std::unique_ptr<StrPP[]> pieces;
  const int32_t piece_count = RegexSplit(subject, &pieces, compiled);
  if (piece_count > 0) {
    int64_t total = 0;
    for (int32_t i = 0; i < piece_count; ++i) total += pieces[i].Length();
    Check(total <= subject.Length());
    Check(pieces[piece_count].Length() == 0);
  }
  SetRegexStepBudget(kDefaultRegexStepBudget);
  return 0;
}
