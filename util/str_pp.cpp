/*
 * StrPP keeps its text in a heap buffer, starting `view_start_` bytes in, with `length_` and
 * `capacity_` counted from the buffer's start and a zero byte kept after the text; a null buffer
 * reads as empty. Assignments go through SetView, and growth through Ensure and GrowCapacity. One
 * search state, shared by all strings, records which string Find or FindLast last hit, where, and
 * for what pattern; FindNext and FindPrev continue only on that string, and destroying or moving
 * it ends the search. Free functions build modified copies, split, replace, stream, and compare
 * under a switchable mode.
 */
#include "util/str_pp.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "util/double_format.h"
#include "util/multibyte.h"

namespace {

// The first buffer holds 16 bytes of text, and larger ones grow in steps of 8.
constexpr int32_t kFirstCapacity = 16;
constexpr int32_t kCapacityStep = 8;
// Room for the steps of GrowCapacity and a cursor before the view.
constexpr int32_t kMaxLength = std::numeric_limits<int32_t>::max() / 2;

int32_t CheckedLength(size_t length) {
  if (length > static_cast<size_t>(kMaxLength)) throw std::length_error("string too long");
  return static_cast<int32_t>(length);
}

std::string_view TextOrEmpty(const char* text) { return text == nullptr ? "" : text; }

// The one search of the library. Made when the module loads, so it outlives every string made
// at run time; a string destroyed after it (another file's static) only sees that it is gone.
// It is not left on the heap: the module can be unloaded and loaded again.
struct SearchState {
  // The string the search belongs to, compared only by address; `offset` is -1 when there is no
  // search.
  const StrPP* string = nullptr;
  int32_t offset = -1;
  std::string pattern;
  ~SearchState();
};

constinit bool search_gone = false;
SearchState search_state;

SearchState::~SearchState() { search_gone = true; }

SearchState& Search() { return search_state; }

// Resets owner, offset and pattern, so FindNext and FindPrev then answer -1 on every string.
void ClearSearch() {
  Search().string = nullptr;
  Search().offset = -1;
  Search().pattern.clear();
}

// A miss ends the search altogether, so after FindNext fails, FindPrev on the same string also
// answers -1. Callers set the pattern themselves.
int32_t Record(const StrPP* string, size_t found) {
  if (found == std::string_view::npos) {
    ClearSearch();
    return -1;
  }
  Search().string = string;
  Search().offset = static_cast<int32_t>(found);
  return Search().offset;
}

// The last offset at or below `from` where `pattern` occurs in `text`.
size_t FindBackwards(std::string_view text, std::string_view pattern, int64_t from) {
  // Clamped to the last offset where the pattern fits: for "ab" in "abcab" from 5, the start is
  // min(5, 3) = 3, which matches. A pattern longer than the text gives a negative start and no
  // match.
  from = std::min<int64_t>(from, static_cast<int64_t>(text.size()) -
                                     static_cast<int64_t>(pattern.size()));
  for (int64_t offset = from; offset >= 0; --offset) {
    if (text.compare(static_cast<size_t>(offset), pattern.size(), pattern) == 0) {
      return static_cast<size_t>(offset);
    }
  }
  return std::string_view::npos;
}

std::string IntegerText(int32_t value) {
  char digits[16];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A long outside the int32 range is cut to its nearest end rather than wrapped.
int32_t SaturateToInt32(long value) {
  return static_cast<int32_t>(std::clamp<long>(value, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

std::string DefaultFormatted(double value) {
  // The default is only ever set to a format that parses.
  const auto format = ParseDoubleFormat(DefaultDoubleFormat().View());
  return format ? FormatDouble(value, *format) : std::string();
}

}  // namespace

StrPP::StrPP(char c, int32_t count) { StrPP::AssignRepeated(c, count); }
StrPP::StrPP(const char* text) { SetView(TextOrEmpty(text)); }
StrPP::StrPP(const char* text, int32_t position, int32_t count) {
  StrPP::AssignPart(text, position, count);
}
StrPP::StrPP(const StrPP& other) { SetView(other.View()); }
// The search state knows strings by address, so the source drops its search and the new string
// starts without one. The source is left with no buffer and reads as empty.
StrPP::StrPP(StrPP&& other) noexcept
    : buffer_(other.buffer_),
      length_(other.length_),
      capacity_(other.capacity_),
      view_start_(other.view_start_) {
  other.ReleaseSearch();
  other.buffer_ = nullptr;
  other.length_ = other.capacity_ = other.view_start_ = 0;
}
StrPP::StrPP(const StrPP& other, int32_t position, int32_t count) {
  StrPP::AssignPart(other, position, count);
}
StrPP::StrPP(int32_t value) { StrPP::AssignNumber(value); }
StrPP::StrPP(long value) { StrPP::AssignNumber(value); }
StrPP::StrPP(float value, const char* format) { StrPP::AssignDouble(value, format); }
StrPP::StrPP(double value, const char* format) { StrPP::AssignDouble(value, format); }

// Clears the shared search when it names this string, so no freed address stays recorded.
StrPP::~StrPP() {
  ReleaseSearch();
  delete[] buffer_;
}

// Self-move changes nothing. Otherwise both strings drop their searches, and this one takes the
// other's buffer, leaving the other empty.
StrPP& StrPP::operator=(StrPP&& other) noexcept {
  if (this == &other) return *this;
  ReleaseSearch();
  other.ReleaseSearch();
  delete[] buffer_;
  buffer_ = std::exchange(other.buffer_, nullptr);
  length_ = std::exchange(other.length_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  view_start_ = std::exchange(other.view_start_, 0);
  return *this;
}

void StrPP::ReleaseSearch() {
  if (!search_gone && Search().string == this) ClearSearch();
}

// Hands over the whole buffer, which starts before `view_start_` rather than at the text, and
// leaves the string empty with no buffer.
std::unique_ptr<char[]> StrPP::Detach() {
  std::unique_ptr<char[]> buffer(buffer_);
  buffer_ = nullptr;
  length_ = capacity_ = view_start_ = 0;
  return buffer;
}

// Keeps the buffer while `needed` is below Capacity(), which leaves room for the zero byte.
// Otherwise it allocates `view_start_` + GrowCapacity(needed) bytes and carries over the bytes
// before the view plus the first `keep` bytes of text; the length is left for the caller to set.
void StrPP::Ensure(int32_t needed, int32_t keep) {
  if (buffer_ != nullptr && needed < Capacity()) return;
  const int32_t capacity = GrowCapacity(needed);
  auto* grown = new char[static_cast<size_t>(view_start_) + capacity];
  if (buffer_ != nullptr) std::memcpy(grown, buffer_, static_cast<size_t>(view_start_) + keep);
  delete[] std::exchange(buffer_, grown);
  capacity_ = view_start_ + capacity;
}

// Needs a buffer with room for the zero byte at `length_`.
void StrPP::SetViewLength(int32_t length) {
  length_ = view_start_ + length;
  buffer_[length_] = '\0';
}

// Uses memmove because the text may lie in this very buffer, as when KeepRight or Trim pass a part
// of View().
void StrPP::SetView(std::string_view text) {
  const int32_t length = CheckedLength(text.size());
  if (buffer_ != nullptr && length < Capacity()) {
    std::memmove(buffer_ + view_start_, text.data(), text.size());
  } else {
    // `text` may lie in the old buffer: copy before freeing it.
    const int32_t capacity = GrowCapacity(length);
    auto* grown = new char[static_cast<size_t>(view_start_) + capacity];
    if (buffer_ != nullptr) std::memcpy(grown, buffer_, view_start_);
    std::memcpy(grown + view_start_, text.data(), text.size());
    delete[] std::exchange(buffer_, grown);
    capacity_ = view_start_ + capacity;
  }
  SetViewLength(length);
}

void StrPP::SetViewStart(int32_t start) {
  if (buffer_ == nullptr) return;  // nothing to move over
  view_start_ = start;
}

void StrPP::AssignPart(const StrPP& source, int32_t position, int32_t count) {
  const std::string_view text = source.View();
  // Negative arguments or a position past the end leave the string as it was. A count past the end
  // stops at the end: for "hello", position 5 gives empty text and position 6 changes nothing.
  if (position < 0 || count < 0 || static_cast<size_t>(position) > text.size()) return;
  SetView(text.substr(position, count));
}

void StrPP::Assign(const StrPP& source) { SetView(source.View()); }

void StrPP::AssignPart(const char* text, int32_t position, int32_t count) {
  const std::string_view whole = TextOrEmpty(text);
  if (position < 0 || count < 0 || static_cast<size_t>(position) > whole.size()) return;
  SetView(whole.substr(position, count));
}

void StrPP::Assign(const char* text) { SetView(TextOrEmpty(text)); }

void StrPP::AssignRepeated(char c, int32_t count) {
  if (count < 0) return;
  // A zero byte would end the text where its length says it goes on.
  if (c == '\0') count = 0;
  Ensure(count, 0);
  std::memset(buffer_ + view_start_, c, count);
  SetViewLength(count);
}

// Goes through a copy, so appending a string to itself reads from the copy.
void StrPP::Append(const StrPP& source) { Append(std::string(source.View()).c_str()); }

void StrPP::Append(const char* text) {
  const std::string_view tail = TextOrEmpty(text);
  const int32_t length = Length();
  const int32_t total = CheckedLength(static_cast<size_t>(length) + tail.size());
  // When the text fits, it is written in place; memmove lets it come from this same buffer.
  if (buffer_ != nullptr && total < Capacity()) {
    std::memmove(buffer_ + view_start_ + length, tail.data(), tail.size());
    SetViewLength(total);
    return;
  }
  std::string copy(tail);  // `text` may lie in the buffer about to be replaced
  Ensure(total, length);
  std::memcpy(buffer_ + view_start_ + length, copy.data(), copy.size());
  SetViewLength(total);
}

// A zero byte makes an empty text, so appending a zero byte adds nothing.
void StrPP::Append(char c) {
  const char text[2] = {c, '\0'};
  Append(text);
}

// Rounds up to 16 plus steps of 8, then adds one for the zero byte. Needed 0 to 16 gives 17;
// needed 20 gives 16 + (20 - 16 + 7) / 8 * 8 + 1 = 25.
int32_t StrPP::GrowCapacity(int32_t needed) const {
  if (needed < 0 || needed > kMaxLength) throw std::length_error("string too long");
  int32_t capacity = kFirstCapacity;
  if (needed > capacity) {
    capacity += (needed - capacity + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
  }
  return capacity + 1;
}

void StrPP::AssignNumber(int32_t value) { SetView(IntegerText(value)); }
void StrPP::AssignNumber(long value) { SetView(IntegerText(SaturateToInt32(value))); }

// A non-empty format that differs from the default becomes the new default for all later
// formatting, such as += of a double. The comparison follows the current compare mode.
void StrPP::AssignDouble(double value, const char* format) {
  if (format != nullptr && *format != '\0' &&
      CompareStrings(format, DefaultDoubleFormat().Text()) != 0) {
    SetDefaultDoubleFormat(format);
  }
  SetView(DefaultFormatted(value));
}

char StrPP::First() const { return *Text(); }
const char* StrPP::Text() const { return buffer_ == nullptr ? "" : buffer_ + view_start_; }
// Makes an empty buffer when there is none, so the returned pointer can be written through.
char* StrPP::Text() {
  if (buffer_ == nullptr) SetView("");
  return buffer_ + view_start_;
}
// Index Length() is allowed and points at the closing zero byte; anything outside 0 to Length()
// answers null.
const char* StrPP::TextAt(int32_t index) const {
  if (index < 0 || index > Length()) return nullptr;
  return Text() + index;
}
char* StrPP::TextAt(int32_t index) {
  if (index < 0 || index > Length()) return nullptr;
  return Text() + index;
}

// The part is made as a temporary first, so `result` may be this string.
void StrPP::CopyPart(StrPP* result, int32_t position, int32_t count) const {
  if (result == nullptr || position < 0 || count < 0 || position > Length()) return;
  result->Assign(StrPP(*this, position, count));
}

int32_t StrPP::Length() const { return length_ - view_start_; }

// Walks up to the first zero byte; a string with no buffer stays as it is.
void StrPP::ToUpper() {
  if (buffer_ == nullptr) return;
  for (char* c = Text(); *c != '\0'; ++c) *c = UpperAscii(*c);
}
void StrPP::ToLower() {
  if (buffer_ == nullptr) return;
  for (char* c = Text(); *c != '\0'; ++c) *c = LowerAscii(*c);
}

double StrPP::ToDouble() const { return ReadDouble(Text()); }
float StrPP::ToFloat() const { return static_cast<float>(ToDouble()); }
long StrPP::ToLong() const { return ReadInt32(Text()); }
int32_t StrPP::ToInt() const { return ReadInt32(Text()); }

StrPP& StrPP::operator=(double value) {
  AssignDouble(value, "");
  return *this;
}
StrPP& StrPP::operator=(float value) { return *this = static_cast<double>(value); }
StrPP& StrPP::operator=(int32_t value) {
  AssignNumber(value);
  return *this;
}
StrPP& StrPP::operator=(long value) {
  AssignNumber(value);
  return *this;
}
StrPP& StrPP::operator=(const StrPP& source) {
  Assign(source);
  return *this;
}
StrPP& StrPP::operator=(const char* text) {
  Assign(text);
  return *this;
}
StrPP& StrPP::operator=(char c) {
  AssignRepeated(c, 1);
  return *this;
}
StrPP& StrPP::operator+=(double value) {
  Append(DefaultFormatted(value).c_str());
  return *this;
}
StrPP& StrPP::operator+=(float value) { return *this += static_cast<double>(value); }
StrPP& StrPP::operator+=(int32_t value) {
  Append(IntegerText(value).c_str());
  return *this;
}
StrPP& StrPP::operator+=(long value) { return *this += SaturateToInt32(value); }
StrPP& StrPP::operator+=(const StrPP& source) {
  Append(source);
  return *this;
}
StrPP& StrPP::operator+=(const char* text) {
  Append(text);
  return *this;
}
StrPP& StrPP::operator+=(char c) {
  Append(c);
  return *this;
}

// Always builds a new buffer: the bytes before the view, then the head, the inserted text and the
// tail. The old buffer is freed only on return, so `source` may be this string. A position outside
// 0 to Length() changes nothing.
void StrPP::Insert(int32_t position, const StrPP& source) {
  const int32_t length = Length();
  if (position < 0 || position > length) return;
  const std::string_view inserted = source.View();
  const int32_t total = CheckedLength(static_cast<size_t>(length) + inserted.size());
  const int32_t capacity = GrowCapacity(total);
  auto* grown = new char[static_cast<size_t>(view_start_) + capacity];
  const std::unique_ptr<char[]> old(buffer_);
  const char* view = old ? old.get() + view_start_ : "";
  if (old) std::memcpy(grown, old.get(), view_start_);
  std::memcpy(grown + view_start_, view, position);
  std::memcpy(grown + view_start_ + position, inserted.data(), inserted.size());
  std::memcpy(grown + view_start_ + position + inserted.size(), view + position,
              length - position);
  buffer_ = grown;
  capacity_ = view_start_ + capacity;
  SetViewLength(total);
}

// A count of 0, or one past the end, deletes up to the end: Delete(2, 0) on "abcdef" leaves "ab".
// A position at or past the end changes nothing.
void StrPP::Delete(int32_t position, int32_t count) {
  const int32_t length = Length();
  if (position < 0 || count < 0 || position >= length) return;
  if (count == 0 || count > length - position) count = length - position;
  char* view = buffer_ + view_start_;
  std::memmove(view + position, view + position + count, length - position - count);
  SetViewLength(length - count);
}

void StrPP::Replace(int32_t position, int32_t count, const StrPP& source) {
  if (position < 0 || count < 0) return;
  const StrPP inserted(source);  // `source` may be this string
  Delete(position, count);
  Insert(position, inserted);
}

std::unique_ptr<char[]> StrPP::CopyOut() const {
  auto copy = std::make_unique<char[]>(static_cast<size_t>(Length()) + 1);
  std::memcpy(copy.get(), Text(), static_cast<size_t>(Length()) + 1);
  return copy;
}

// Mode 0 trims the front, 1 both ends, 2 the back. A zero `c` trims ASCII white space; any other
// `c` trims only that byte.
void StrPP::Trim(int mode, char c) {
  if (mode < 0 || mode > 2) return;
  const auto trimmed = [c](char x) { return c == '\0' ? IsAsciiSpace(x) : x == c; };
  std::string_view text = View();
  if (mode == 0 || mode == 1) {
    while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
  }
  if (mode == 1 || mode == 2) {
    while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
  }
  if (text.size() != View().size()) SetView(text);
}

// Mode 0 aligns left, 1 centres, 2 aligns right. Flag 2 trims both ends first; flag 1 cuts a
// longer text down to `width`.
void StrPP::Justify(int mode, int32_t width, int flags) {
  if (mode < 0 || mode > 2 || width < 0) return;
  CheckedLength(static_cast<size_t>(width));  // before any padding is made
  if (flags & 2) Trim(1, '\0');
  const int32_t length = Length();
  const std::string_view text = View();
  if (length >= width) {
    if (!(flags & 1) || length == width) return;
    // A cut keeps the left, middle or right part: length 10 centred to width 4 starts at (10 - 4)
    // / 2 = 3.
    const int32_t start = mode == 0 ? 0 : mode == 1 ? (length - width) / 2 : length - width;
    SetView(text.substr(start, width));
    return;
  }
  int32_t front = 0;
  if (mode == 1) front = (width - length) / 2;
  if (mode == 2) front = width - length;
  // Centring puts the odd space at the back: length 3 in width 8 gives front (8 - 3) / 2 = 2 and
  // back 8 - 11 / 2 = 3.
  const int32_t back = mode == 1 ? width - (width + length) / 2 : width - length - front;
  SetView(std::string(front, ' ') + std::string(text) + std::string(back, ' '));
}

void StrPP::KeepLeft(int32_t count) {
  if (count < 0 || count >= Length()) return;
  SetViewLength(count);
}

// Takes the last `count` bytes from the string's own view, which SetView's memmove allows.
void StrPP::KeepRight(int32_t count) {
  if (count < 0 || count >= Length()) return;
  SetView(View().substr(Length() - count));
}

void StrPP::KeepMid(int32_t position, int32_t count) {
  if (position < 0 || count < 0 || position > Length()) return;
  SetView(View().substr(position, count));
}

// Count 0 empties the string and 1 keeps it. Each further copy comes from the first, so "ab" three
// times takes 6 bytes.
void StrPP::Repeat(int32_t count) {
  if (count < 0) return;
  const int32_t length = Length();
  const int32_t total = CheckedLength(static_cast<size_t>(length) * static_cast<size_t>(count));
  Ensure(total, length);
  char* view = buffer_ + view_start_;
  for (int32_t i = 1; i < count; ++i) std::memcpy(view + i * length, view, length);
  SetViewLength(total);
}

// Reallocates to exactly `n` bytes of text plus the zero byte, shrinking as well as growing. An
// `n` below Length() or above kMaxLength changes nothing but is still answered.
int32_t StrPP::Reserve(int32_t n) {
  if (n < Length() || n > kMaxLength) return n;
  const int32_t length = Length();
  auto* grown = new char[static_cast<size_t>(view_start_) + n + 1];
  if (buffer_ != nullptr) std::memcpy(grown, buffer_, static_cast<size_t>(view_start_) + length);
  delete[] std::exchange(buffer_, grown);
  capacity_ = view_start_ + n + 1;
  SetViewLength(length);
  return n;
}

void StrPP::FreeExtra() {
  if (buffer_ != nullptr && Length() < Capacity() - 1) Reserve(Length());
}

// The pattern is recorded only on a hit; an empty pattern finds offset 0.
int32_t StrPP::Find(const char* pattern) {
  const std::string_view wanted = TextOrEmpty(pattern);
  const size_t found = View().find(wanted);
  if (found != std::string_view::npos) Search().pattern = wanted;
  return Record(this, found);
}

// Searches from one byte after the last hit, so overlapping hits are found: "aa" in "aaa" gives 0,
// then 1.
int32_t StrPP::FindNext() {
  SearchState& state = Search();
  if (state.string != this) return -1;
  if (state.offset < 0 || state.offset >= Length()) {
    ClearSearch();
    return -1;
  }
  return Record(this, View().find(state.pattern, static_cast<size_t>(state.offset) + 1));
}

int32_t StrPP::FindPrev() {
  SearchState& state = Search();
  if (state.string != this) return -1;
  // Searches back from the last hit minus the pattern's length, so hits overlapping the current
  // one are skipped: after FindLast finds "aa" at 2 in "aaaa", FindPrev answers 0, not 1.
  const int64_t from = int64_t{state.offset} - static_cast<int64_t>(state.pattern.size());
  return Record(this, FindBackwards(View(), state.pattern, from));
}

int32_t StrPP::FindLast(const char* pattern) {
  const std::string_view wanted = TextOrEmpty(pattern);
  const size_t found = FindBackwards(View(), wanted, Length());
  if (found != std::string_view::npos) Search().pattern = wanted;
  return Record(this, found);
}

// Uses FindLast, so it replaces the shared search. With no slash the answer is ".", and "/a" gives
// empty text.
StrPP StrPP::DirectoryPart() {
  const int32_t slash = FindLast("/");
  if (slash < 0) return StrPP(".");
  return StrPP(*this, 0, slash);
}

StrPP StrPP::FilePart() {
  const int32_t slash = FindLast("/");
  if (slash < 0) return StrPP(*this);
  return StrPP(*this, slash + 1, Length());
}

StrPP StrPP::BaseName() {
  StrPP file = FilePart();
  int32_t dot = file.Find(".");
  // A name that starts with a dot keeps it: its base ends at the second dot.
  if (dot == 0) dot = file.FindNext();
  // A name with no dot, or only a leading one such as ".profile", stays whole; ".profile.old"
  // gives ".profile".
  if (dot < 0) return file;
  return StrPP(file, 0, dot);
}

// Writes `number` in base 26 with 'a' as digit 0: 0 gives "a", 25 gives "z", 26 gives "ba". A
// negative number changes nothing.
void StrPP::ToLetters(int32_t number) {
  if (number < 0) return;
  std::string letters;
  do {
    letters.insert(letters.begin(), static_cast<char>('a' + number % 26));
    number /= 26;
  } while (number > 0);
  SetView(letters);
}

// Reverses ToLetters for letters of either case, so "ba" gives 1 * 26 + 0 = 26. Other bytes add
// digits outside 0 to 25, and each step is held within the int32 range.
int32_t StrPP::FromLetters() const {
  int64_t value = 0;
  for (const char c : View()) {
    value = value * 26 + (LowerAscii(c) - 'a');
    value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(value);
}

StrPP& EmptyString() {
  static StrPP empty("");
  return empty;
}

StrPP operator+(const StrPP& left, const char* right) {
  StrPP sum(left);
  sum.Append(right);
  return sum;
}
StrPP operator+(const char* left, const StrPP& right) {
  StrPP sum(left);
  sum.Append(right);
  return sum;
}
StrPP operator+(const StrPP& left, const StrPP& right) {
  StrPP sum(left);
  sum.Append(right);
  return sum;
}

StrPP operator*(const StrPP& text, int32_t n) {
  StrPP repeated(text);
  // A factor below 1 counts as 1, so the text is never emptied.
  repeated.Repeat(std::max(n, 1));
  return repeated;
}
StrPP operator*(int32_t n, const StrPP& text) { return text * n; }

StrPP Mid(const StrPP& text, int32_t position, int32_t count) {
  return StrPP(text, position, count);
}
StrPP Left(const char* text, int32_t count) { return StrPP(text, 0, count); }
StrPP Right(const char* text, int32_t count) {
  const std::string_view whole = TextOrEmpty(text);
  if (count < 0) return StrPP();
  const size_t kept = std::min(whole.size(), static_cast<size_t>(count));
  return StrPP(std::string(whole.substr(whole.size() - kept)).c_str());
}
StrPP Mid(const char* text, int32_t position, int32_t count) {
  return StrPP(text, position, count);
}
StrPP UpperCopy(const char* text) {
  StrPP copy(text);
  copy.ToUpper();
  return copy;
}
StrPP LowerCopy(const char* text) {
  StrPP copy(text);
  copy.ToLower();
  return copy;
}
StrPP JustifiedCopy(const char* text, int mode, int32_t width, int flags) {
  StrPP copy(text);
  copy.Justify(mode, width, flags);
  return copy;
}
StrPP TrimmedCopy(const char* text, int mode, char c) {
  StrPP copy(text);
  copy.Trim(mode, c);
  return copy;
}

// Counts hits one byte apart but cuts past each separator, so overlapping separators leave
// unfilled elements. "a,b,,c" on "," gives 3 hits and 4 pieces, while "aaa" on "aa" counts 2 hits
// yet fills only "" and "a". No hit, an empty separator or a null `out` gives 0.
int32_t SplitString(const char* text, std::unique_ptr<StrPP[]>* out, const char* separator) {
  const std::string_view whole = TextOrEmpty(text);
  const std::string_view cut = TextOrEmpty(separator);
  if (out == nullptr || cut.empty()) return 0;
  size_t occurrences = 0;
  for (size_t found = whole.find(cut); found != std::string_view::npos;
       found = whole.find(cut, found + 1)) {
    ++occurrences;
  }
  if (occurrences == 0) return 0;
  auto pieces = std::make_unique<StrPP[]>(occurrences + 1);
  int32_t filled = 0;
  size_t start = 0;
  for (size_t found = whole.find(cut); found != std::string_view::npos;
       found = whole.find(cut, found)) {
    pieces[filled++] = std::string(whole.substr(start, found - start)).c_str();
    found += cut.size();
    start = found;
  }
  pieces[filled++] = std::string(whole.substr(start)).c_str();
  *out = std::move(pieces);
  return filled;
}

// Goes on behind each inserted replacement, so text it brings in is not searched again: "a" to
// "aa" in "aaa" gives "aaaaaa" and 3. The count is at least 1 when compared, so `maximum` 0
// replaces every hit.
int32_t ReplaceString(const char* from, const char* to, StrPP* target, int32_t maximum) {
  const std::string_view wanted = TextOrEmpty(from);
  if (target == nullptr || wanted.empty() || maximum < 0) return 0;
  const StrPP replacement(to);
  int32_t count = 0;
  for (int32_t i = 0; static_cast<size_t>(target->Length() - i) >= wanted.size();) {
    if (target->View().compare(i, wanted.size(), wanted) != 0) {
      ++i;
      continue;
    }
    target->Delete(i, static_cast<int32_t>(wanted.size()));
    target->Insert(i, replacement);
    if (++count == maximum) break;
    i += replacement.Length();
  }
  return count;
}

std::ostream& operator<<(std::ostream& stream, const StrPP& text) {
  return stream.write(text.Text(), text.Length());
}

// Skips leading ASCII white space, then reads up to 255 bytes, stopping at white space, a zero
// byte or the end; a longer word is left for the next read. When nothing is read, the failbit is
// set and `text` keeps its value.
std::istream& operator>>(std::istream& stream, StrPP& text) {
  constexpr size_t kMaxWord = 255;
  std::string word;
  auto is_space = [](int c) { return c != EOF && IsAsciiSpace(static_cast<char>(c)); };
  while (is_space(stream.peek())) stream.get();
  while (word.size() < kMaxWord) {
    const int c = stream.peek();
    if (c == EOF || c == '\0' || IsAsciiSpace(static_cast<char>(c))) break;
    word += static_cast<char>(stream.get());
  }
  if (word.empty()) {
    stream.setstate(std::ios::failbit);
    return stream;
  }
  text = word.c_str();
  return stream;
}

namespace {

int CompareExact(const char* left, const char* right) { return std::strcmp(left, right); }

// Compares lowercased ASCII bytes as unsigned values, stopping at the first difference or at the
// shared end.
int CompareFolded(const char* left, const char* right) {
  for (;; ++left, ++right) {
    const auto a = static_cast<unsigned char>(LowerAscii(*left));
    const auto b = static_cast<unsigned char>(LowerAscii(*right));
    if (a != b || a == 0) return a - b;
  }
}

// Exact comparison by default; SetStringCompareMode swaps it for every later CompareStrings call,
// including AssignDouble's format check.
int (*g_compare)(const char*, const char*) = &CompareExact;

}  // namespace

void SetStringCompareMode(int case_sensitive) {
  g_compare = case_sensitive ? &CompareExact : &CompareFolded;
}

int CompareStrings(const char* left, const char* right) {
  const std::string_view a = TextOrEmpty(left);
  const std::string_view b = TextOrEmpty(right);
  return g_compare(a.data(), b.data());
}
