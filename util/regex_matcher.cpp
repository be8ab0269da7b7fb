#include "util/regex_matcher.h"

#include <vector>

namespace {

class Matcher {
 public:
  Matcher(const RegexProgram& program, std::string_view subject, uint64_t budget)
      : program_(program),
        code_(program.code),
        subject_(subject),
        end_(static_cast<int32_t>(subject.size())),
        steps_left_(budget),
        iteration_start_(program.quantifiers.size(), 0),
        iterations_(program.quantifiers.size(), 0) {}

  // The end of the match that starts at `start`, -1 without one, -2 past the budget.
  int32_t MatchAt(int32_t start) {
    choices_.clear();
    trail_.clear();
    pc_ = 0;
    pos_ = start;
    scope_ = -1;
    for (;;) {
      if (steps_left_ == 0) return -2;
      --steps_left_;
      if (scope_ >= 0 && pc_ == Quantifier(scope_).body_end) {
        EndIteration();
        continue;
      }
      const char op = code_[pc_];
      bool ok = true;
      switch (op) {
        case 'c':
          ok = pos_ < end_ && subject_[pos_] == code_[pc_ + 1];
          Consume(ok, 2);
          break;
        case '.':
          ok = pos_ < end_;
          Consume(ok, 1);
          break;
        case '$':
          ok = pos_ == end_;
          ++pc_;
          break;
        case '^':
          ok = pos_ == 0;
          ++pc_;
          break;
        case '[':
        case ']': {
          const size_t count = static_cast<unsigned char>(code_[pc_ + 1]);
          const std::string_view members = code_.substr(pc_ + 2, count);
          ok = pos_ < end_ &&
               (members.find(subject_[pos_]) != std::string_view::npos) == (op == '[');
          Consume(ok, 2 + count);
          break;
        }
        case '*':
        case '+':
        case '?':
          EnterQuantifier(program_.quantifier_at[pc_]);
          break;
        case '|':
          choices_.push_back({Choice::kAlternatives, program_.next_alternative[pc_], pos_, scope_,
                              static_cast<uint32_t>(trail_.size()), -1});
          ++pc_;
          break;
        default:  // 'e'
          if (scope_ >= 0) {
            EndIteration();
            break;
          }
          if (!Succeed(pos_)) return result_;
          break;
      }
      if (!ok && !Fail()) return result_;
    }
  }

 private:
  struct Choice {
    enum Kind : uint8_t { kFewerIterations, kAlternatives } kind;
    // Where to go on: past the quantifier, or the next alternative (0 once the last one runs).
    uint16_t pc;
    int32_t pos;
    int32_t scope;
    uint32_t trail_height;
    int32_t best_end;  // alternatives: the furthest complete match so far
  };
  struct TrailEntry {
    int32_t quantifier;
    int32_t iteration_start;
    int32_t iterations;
  };

  // A code that matched one byte of the subject.
  void Consume(bool matched, size_t code_length) {
    if (!matched) return;
    ++pos_;
    pc_ += static_cast<uint32_t>(code_length);
  }

  const RegexQuantifier& Quantifier(int32_t id) const { return program_.quantifiers[id]; }

  void SetQuantifierState(int32_t id, int32_t iteration_start, int32_t iterations) {
    trail_.push_back({id, iteration_start_[id], iterations_[id]});
    iteration_start_[id] = iteration_start;
    iterations_[id] = iterations;
  }

  void Undo(size_t height) {
    while (trail_.size() > height) {
      const TrailEntry& entry = trail_.back();
      iteration_start_[entry.quantifier] = entry.iteration_start;
      iterations_[entry.quantifier] = entry.iterations;
      trail_.pop_back();
    }
  }

  void EnterQuantifier(int32_t id) { TryIteration(id, 0); }

  // Starts iteration number `done` + 1 at the current position, unless the quantifier allows
  // no more; greedy, so taking fewer is the choice left behind.
  void TryIteration(int32_t id, int32_t done) {
    const RegexQuantifier& quantifier = Quantifier(id);
    if (quantifier.kind == '?' && done >= 1) {
      LeaveQuantifier(id);
      return;
    }
    if (quantifier.kind != '+' || done > 0) {
      choices_.push_back({Choice::kFewerIterations, quantifier.body_end, pos_, quantifier.parent,
                          static_cast<uint32_t>(trail_.size()), -1});
    }
    SetQuantifierState(id, pos_, done);
    pc_ = quantifier.body_start;
    scope_ = id;
  }

  void EndIteration() {
    const int32_t id = scope_;
    // An iteration that consumed nothing would repeat for ever: the repetition ends here.
    if (pos_ == iteration_start_[id]) {
      LeaveQuantifier(id);
      return;
    }
    TryIteration(id, iterations_[id] + 1);
  }

  void LeaveQuantifier(int32_t id) {
    pc_ = Quantifier(id).body_end;
    scope_ = Quantifier(id).parent;
  }

  // Takes up the next alternative of the choice on top; false when none is left.
  bool NextAlternative() {
    Choice& choice = choices_.back();
    if (choice.pc == 0) return false;
    Undo(choice.trail_height);
    pos_ = choice.pos;
    scope_ = choice.scope;
    pc_ = choice.pc;
    if (code_[pc_] == '|') {
      choice.pc = program_.next_alternative[pc_];
      ++pc_;
    } else {
      choice.pc = 0;
    }
    return true;
  }

  // The program's end was reached at `end`. Repetitions under the nearest alternation are
  // settled (the first success of a greedy repetition stands); the alternation records the end
  // and tries its next alternative. False when the match is complete (result_ set).
  bool Succeed(int32_t end) {
    while (!choices_.empty()) {
      Choice& choice = choices_.back();
      if (choice.kind == Choice::kFewerIterations) {
        choices_.pop_back();
        continue;
      }
      if (end != end_) {
        if (end >= choice.best_end) choice.best_end = end;
        if (NextAlternative()) return true;
        end = choice.best_end;
      }
      choices_.pop_back();
    }
    result_ = end;
    return false;
  }

  // Goes back to the latest choice; false when none is left (result_ set).
  bool Fail() {
    while (!choices_.empty()) {
      Choice& choice = choices_.back();
      if (choice.kind == Choice::kFewerIterations) {
        Undo(choice.trail_height);
        pc_ = choice.pc;
        pos_ = choice.pos;
        scope_ = choice.scope;
        choices_.pop_back();
        return true;
      }
      if (NextAlternative()) return true;
      const int32_t best = choice.best_end;
      choices_.pop_back();
      if (best >= 0) return Succeed(best);
    }
    result_ = -1;
    return false;
  }

  const RegexProgram& program_;
  const std::string_view code_;
  const std::string_view subject_;
  const int32_t end_;
  uint64_t steps_left_;
  std::vector<int32_t> iteration_start_;
  std::vector<int32_t> iterations_;
  std::vector<Choice> choices_;
  std::vector<TrailEntry> trail_;
  uint32_t pc_ = 0;
  int32_t pos_ = 0;
  int32_t scope_ = -1;
  int32_t result_ = -1;
};

}  // namespace

RegexOutcome SearchRegexProgram(const RegexProgram& program, std::string_view subject,
                                int32_t from, uint64_t budget, RegexMatch* match) {
  if (program.code.empty() || from < 0) return RegexOutcome::kNoMatch;
  Matcher matcher(program, subject, budget);
  for (int32_t start = from; static_cast<size_t>(start) < subject.size(); ++start) {
    const int32_t end = matcher.MatchAt(start);
    if (end == -2) return RegexOutcome::kOverBudget;
    if (end >= 0) {
      *match = {start, end - start};
      return RegexOutcome::kMatch;
    }
  }
  return RegexOutcome::kNoMatch;
}
