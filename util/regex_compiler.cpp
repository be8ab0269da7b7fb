// Recursive descent over the pattern into a small tree, then code generation from the end of
// each sequence backwards, so that every alternative of a group gets its own copy of the rest
// of its scope: where an alternative ends, the rest of the program is already written after it.
#include <memory>
#include <optional>

#include "util/regex_program.h"

namespace {

// One parsed element. `kind` decides which field counts: `bytes` holds the single byte of kByte or
// the members of either class kind, `group` holds the alternatives of kGroup, and kAny and kEnd
// use neither.
struct Alternative;

struct Atom {
  enum Kind { kByte, kAny, kEnd, kClass, kNegatedClass, kGroup } kind = kByte;
  std::string bytes;  // the byte, or the class members
  std::vector<Alternative> group;
};

struct Item {
  Atom atom;
  char quantifier = 0;
};

// An alternative is anchored when it begins with '^'. ParseAlternative rejects one without items,
// so "a|" and "()" do not compile.
struct Alternative {
  bool anchored = false;
  std::vector<Item> items;
};

// Bytes that stop an alternative's item loop. A '^' after the first item or a ']' outside a class
// ends the alternative, and Parse then fails on the unconsumed byte, as in "a^b". A leading
// quantifier, as in "*a", leaves no item and fails at once.
constexpr std::string_view kEndsAlternative = "^|)]+?*";
constexpr std::string_view kQuantifiers = "*+?";

class Parser {
 public:
  explicit Parser(std::string_view pattern) : pattern_(pattern) {}

  // Succeeds only when every byte was consumed, so a stray ')' as in "a)b" fails.
  std::optional<std::vector<Alternative>> Parse() {
    std::vector<Alternative> alternatives;
    if (!ParsePattern(&alternatives, 0) || !AtEnd()) return std::nullopt;
    return alternatives;
  }

 private:
  bool AtEnd() const { return at_ >= pattern_.size(); }
  // 0 at the end, which no caller compares with.
  char Peek() const { return AtEnd() ? '\0' : pattern_[at_]; }
  bool PeekIsOneOf(std::string_view set) const {
    return !AtEnd() && set.find(Peek()) != std::string_view::npos;
  }

  bool ParsePattern(std::vector<Alternative>* alternatives, int depth) {
    for (;;) {
      alternatives->emplace_back();
      if (!ParseAlternative(&alternatives->back(), depth)) return false;
      if (AtEnd() || Peek() != '|') return true;
      ++at_;
    }
  }

  bool ParseAlternative(Alternative* alternative, int depth) {
    if (Peek() == '^') {
      alternative->anchored = true;
      ++at_;
    }
    while (!AtEnd() && !PeekIsOneOf(kEndsAlternative)) {
      Item item;
      if (!ParseAtom(&item.atom, depth)) return false;
      if (PeekIsOneOf(kQuantifiers)) item.quantifier = pattern_[at_++];
      // One quantifier at most: a second, as in "a**" or "a*?", fails the pattern.
      if (PeekIsOneOf(kQuantifiers)) return false;
      alternative->items.push_back(std::move(item));
    }
    return !alternative->items.empty();
  }

  bool ParseAtom(Atom* atom, int depth) {
    const char c = pattern_[at_++];
    switch (c) {
      case '.':
        atom->kind = Atom::kAny;
        return true;
      case '$':
        atom->kind = Atom::kEnd;
        return true;
      case '(':
        // Groups deeper than kMaxRegexNesting fail, which bounds the parser's recursion.
        if (depth + 1 > kMaxRegexNesting) return false;
        atom->kind = Atom::kGroup;
        // An unclosed group such as "(a" fails here, since Peek answers 0 at the end.
        if (!ParsePattern(&atom->group, depth + 1) || Peek() != ')') return false;
        ++at_;
        return true;
      case '[':
        return ParseClass(atom);
      case '\\': {
        const auto byte = ParseEscape();
        if (!byte) return false;
        atom->bytes = std::string(1, *byte);
        return true;
      }
      default:
        atom->bytes = std::string(1, c);
        return true;
    }
  }

  // After the backslash.
  std::optional<char> ParseEscape() {
    if (AtEnd()) return std::nullopt;
    const char c = pattern_[at_++];
    switch (c) {
      case 'b': return '\b';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      default: break;
    }
    // Any other byte after the backslash, such as a dot, stands for itself; a digit 0 to 7 starts
    // an octal number.
    if (c < '0' || c > '7') return c;
    unsigned value = c - '0';
    // Up to three octal digits: "\101" gives 1*64+0*8+1 = 65, and "\777" gives 511, kept as 511 %
    // 256 = 255. A non-octal digit ends the number, so "\08" is byte 0 followed by a literal '8'.
    for (int digits = 1; digits < 3 && Peek() >= '0' && Peek() <= '7'; ++digits) {
      value = value * 8 + (pattern_[at_++] - '0');
    }
    return static_cast<char>(value % 256);
  }

  std::optional<unsigned char> ParseMember() {
    if (AtEnd()) return std::nullopt;
    const char c = pattern_[at_++];
    if (c != '\\') return static_cast<unsigned char>(c);
    const auto escaped = ParseEscape();
    if (!escaped) return std::nullopt;
    return static_cast<unsigned char>(*escaped);
  }

  // A class whose first byte is ']' has no members, so "[]" never matches a byte and "[^]" matches
  // any byte.
  bool ParseClass(Atom* atom) {
    atom->kind = Atom::kClass;
    if (Peek() == '^') {
      atom->kind = Atom::kNegatedClass;
      ++at_;
    }
    // A ']' first closes the class at once.
    if (Peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      if (AtEnd()) return false;
      if (Peek() == ']') {
        ++at_;
        return true;
      }
      const auto first = ParseMember();
      if (!first) return false;
      unsigned last = *first;
      // A '-' forms a range only when a member other than ']' follows it, so in "[a-]" both 'a'
      // and '-' are members. A reversed range such as "[z-a]" fails.
      if (Peek() == '-' && at_ + 1 < pattern_.size() && pattern_[at_ + 1] != ']') {
        ++at_;
        const auto end = ParseMember();
        if (!end || *end < *first) return false;
        last = *end;
      }
      // Counted in unsigned bytes, so ranges up to 0xFF end.
      for (unsigned byte = *first; byte <= last; ++byte) {
        // The member count must fit the program's one count byte. Repeated bytes count too, so
        // "[\000-\377]" with 256 members fails.
        if (atom->bytes.size() == kMaxRegexClassMembers) return false;
        atom->bytes += static_cast<char>(byte);
      }
    }
  }

  std::string_view pattern_;
  size_t at_ = 0;
};

// Code generation fails as soon as any piece passes the program's limit, so a pattern whose
// alternatives would copy their rest over and over stops early.
class Generator {
 public:
  // Every alternative but the last is written as '|', its code and 'e'; the last follows directly.
  // For "a|b" with an empty rest this gives "|cae" then "cb", and CompileRegex appends the final
  // 'e'.
  std::optional<std::string> Alternatives(const std::vector<Alternative>& alternatives,
                                          const std::string& rest) {
    std::string code;
    for (size_t i = 0; i < alternatives.size(); ++i) {
      const auto alternative = Sequence(alternatives[i], rest);
      if (!alternative) return std::nullopt;
      if (i + 1 < alternatives.size()) {
        code += '|' + *alternative + 'e';
      } else {
        code += *alternative;
      }
      // Checked after each alternative, so an oversized group stops before later alternatives copy
      // the rest again.
      if (code.size() > kMaxRegexProgram) return std::nullopt;
    }
    return code;
  }

 private:
  // Walks the items from last to first, prefixing each item's code: for "ab" with rest R the code
  // grows from R to "cbR" to "cacbR".
  std::optional<std::string> Sequence(const Alternative& alternative, const std::string& rest) {
    std::string code = rest;
    for (auto item = alternative.items.rbegin(); item != alternative.items.rend(); ++item) {
      std::optional<std::string> with_item;
      if (item->quantifier == 0) {
        with_item = AtomCode(item->atom, code);
      } else {
        // A quantified atom is compiled with no rest, so its body holds only the atom. For "a*"
        // this gives '*', a length byte of 2, "ca" and then the rest.
        const auto body = AtomCode(item->atom, std::string());
        if (!body || body->size() > kMaxQuantifiedAtom) return std::nullopt;
        with_item = std::string(1, item->quantifier) +
                    static_cast<char>(body->size()) + *body + code;
      }
      if (!with_item || with_item->size() > kMaxRegexProgram) return std::nullopt;
      code = std::move(*with_item);
    }
    if (alternative.anchored) code.insert(code.begin(), '^');
    if (code.size() > kMaxRegexProgram) return std::nullopt;
    return code;
  }

  std::optional<std::string> AtomCode(const Atom& atom, const std::string& rest) {
    switch (atom.kind) {
      case Atom::kByte: return 'c' + atom.bytes + rest;
      case Atom::kAny: return '.' + rest;
      case Atom::kEnd: return '$' + rest;
      case Atom::kClass:
      case Atom::kNegatedClass:
        // '[' for a class and ']' for a negated one, followed by a count byte and the members.
        return (atom.kind == Atom::kClass ? '[' : ']') +
               std::string(1, static_cast<char>(atom.bytes.size())) + atom.bytes + rest;
      case Atom::kGroup: return Alternatives(atom.group, rest);
    }
    return std::nullopt;
  }
};

// Fills the tables of a program made by the generator: each quantifier's body and parent, and
// for each '|' where its next alternative starts (behind the 'e' that closes this one).
void Index(RegexProgram* program, size_t begin, size_t end, int16_t scope) {
  const std::string& code = program->code;
  // Offsets of '|' not yet paired. Each 'e' closes the latest one, the way brackets nest; an 'e'
  // with none open is left unpaired.
  std::vector<size_t> open_alternatives;
  for (size_t pc = begin; pc < end;) {
    switch (code[pc]) {
      case 'c':
        pc += 2;
        break;
      case '[':
      case ']':
        // Skips the count byte and the members. The count is read unsigned because it may reach
        // 255.
        pc += 2 + static_cast<unsigned char>(code[pc + 1]);
        break;
      case '*':
      case '+':
      case '?': {
        RegexQuantifier quantifier;
        quantifier.kind = code[pc];
        quantifier.body_start = static_cast<uint16_t>(pc + 2);
        quantifier.body_end =
            static_cast<uint16_t>(pc + 2 + static_cast<unsigned char>(code[pc + 1]));
        quantifier.parent = scope;
        const auto id = static_cast<int16_t>(program->quantifiers.size());
        program->quantifiers.push_back(quantifier);
        program->quantifier_at[pc] = id;
        // The body is indexed with this quantifier as scope, so quantifiers inside it record it as
        // their parent; the outer walk then skips the body.
        Index(program, quantifier.body_start, quantifier.body_end, id);
        pc = quantifier.body_end;
        break;
      }
      case '|':
        open_alternatives.push_back(pc);
        ++pc;
        break;
      case 'e':
        if (!open_alternatives.empty()) {
          program->next_alternative[open_alternatives.back()] = static_cast<uint16_t>(pc + 1);
          open_alternatives.pop_back();
        }
        ++pc;
        break;
      default:
        ++pc;
        break;
    }
  }
}

}  // namespace

// An empty pattern, or any parse or generation failure, answers a program with empty code. The +1
// leaves room for the closing 'e'.
RegexProgram CompileRegex(std::string_view pattern) {
  RegexProgram program;
  if (pattern.empty()) return program;
  const auto tree = Parser(pattern).Parse();
  if (!tree) return program;
  auto code = Generator().Alternatives(*tree, std::string());
  if (!code || code->size() + 1 > kMaxRegexProgram) return program;
  program.code = std::move(*code) + 'e';
  // Both tables have one entry per code offset: -1 means no quantifier starts there, and 0 means
  // no next alternative is recorded there.
  program.quantifier_at.assign(program.code.size(), -1);
  program.next_alternative.assign(program.code.size(), 0);
  Index(&program, 0, program.code.size(), -1);
  return program;
}
