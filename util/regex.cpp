/*
 * Searches, replaces and splits with PatternString programs. Every search goes through Search,
 * which runs the program under a library-wide step budget and records, in one static state, the
 * last match and whether the budget ran out. RegexLastMatch and RegexOverBudget report on the
 * latest search, and SetRegexStepBudget sets the budget for the searches that follow.
 */
#include "util/regex.h"

#include <string>
#include <utility>
#include <vector>

namespace {

struct RegexState {
  RegexMatch last_match;
  bool over_budget = false;
  uint64_t budget = kDefaultRegexStepBudget;
};

RegexState& State() {
  static RegexState state;
  return state;
}

// Searches `subject` from `from` and records the outcome library-wide.
bool Search(std::string_view subject, const PatternString& pattern, int32_t from,
            RegexMatch* match) {
  RegexState& state = State();
  const RegexOutcome outcome =
      SearchRegexProgram(pattern.program(), subject, from, state.budget, match);
  // Each search overwrites both, so a search that finds nothing clears the last match.
  state.over_budget = outcome == RegexOutcome::kOverBudget;
  state.last_match = outcome == RegexOutcome::kMatch ? *match : RegexMatch{};
  return outcome == RegexOutcome::kMatch;
}

// Exactly the matched bytes make way for the replacement, an empty match included.
void ReplaceMatch(StrPP* target, const RegexMatch& match, const StrPP& replacement) {
  if (match.length > 0) target->Delete(match.position, match.length);
  target->Insert(match.position, replacement);
}

}  // namespace

int32_t RegexSearch(const StrPP& subject, const PatternString& pattern) {
  RegexMatch match;
  return Search(subject.View(), pattern, 0, &match) ? match.position : -1;
}

int32_t RegexReplaceFirst(const PatternString& pattern, const StrPP& replacement, StrPP* target) {
  RegexMatch match;
  if (target == nullptr || !Search(target->View(), pattern, 0, &match)) return 0;
  // The replacement is copied before the target changes.
  ReplaceMatch(target, match, StrPP(replacement));
  return 1;
}

int32_t RegexReplaceAll(const PatternString& pattern, const StrPP& replacement, StrPP* target,
                        int32_t maximum) {
  // A maximum of 0 never equals a count reached after incrementing, so it means no limit; a
  // negative one replaces nothing.
  if (target == nullptr || maximum < 0) return 0;
  const StrPP inserted(replacement);  // `replacement` may be the target itself
  int32_t count = 0;
  int64_t from = 0;
  RegexMatch match;
  while (from < target->Length() &&
         Search(target->View(), pattern, static_cast<int32_t>(from), &match)) {
    ReplaceMatch(target, match, inserted);
    if (++count == maximum) break;
    // The search resumes after the inserted text, so it is never searched again. With pattern "a",
    // replacement "aa" and target "aa", the matches are at 0 and then at 2, giving "aaaa" and 2.
    // An empty match moves one byte further, so it cannot match again at the same place.
    from = int64_t{match.position} + inserted.Length() + (match.length == 0 ? 1 : 0);
  }
  return count;
}

int32_t RegexSplit(const StrPP& subject, std::unique_ptr<StrPP[]>* out,
                   const PatternString& pattern) {
  if (out == nullptr) return 0;
  // The split's own searches would overwrite the last match, so it is saved here and put back
  // afterwards; the over-budget flag is not put back.
  const RegexMatch kept = State().last_match;
  const std::string_view text = subject.View();
  std::vector<RegexMatch> matches;
  RegexMatch match;
  for (int64_t from = 0;
       from < static_cast<int64_t>(text.size()) &&
       Search(text, pattern, static_cast<int32_t>(from), &match);
       from = int64_t{match.position} + match.length + (match.length == 0 ? 1 : 0)) {
    matches.push_back(match);
  }
  State().last_match = kept;
  // With no match the answer is 0 and *out is left as it was.
  if (matches.empty()) return 0;
  // n matches give n + 1 pieces, the last being the text after the final match: "a,b,,c" split on
  // "," gives "a", "b", "", "c" and answers 4.
  auto pieces = std::make_unique<StrPP[]>(matches.size() + 2);
  size_t start = 0;
  for (size_t i = 0; i < matches.size(); ++i) {
    pieces[i] = std::string(text.substr(start, matches[i].position - start)).c_str();
    start = static_cast<size_t>(matches[i].position) + matches[i].length;
  }
  pieces[matches.size()] = std::string(text.substr(start)).c_str();
  *out = std::move(pieces);
  return static_cast<int32_t>(matches.size() + 1);
}

RegexMatch RegexLastMatch() { return State().last_match; }
bool RegexOverBudget() { return State().over_budget; }

uint64_t SetRegexStepBudget(uint64_t steps) {
  // Answers the budget that was in force before the change.
  return std::exchange(State().budget, steps);
}
