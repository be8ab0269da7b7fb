// StrPP, the utility library's growable multibyte string (UTF-8, zero-terminated), with
// assignment, appending, editing, justification and search. Its virtual operations keep one
// fixed order so that ParseString, which shows only the text from its cursor on, can override
// the ones that must keep or reset the cursor.
//
// Arguments are checked rather than trusted: a NULL text is "", a negative position or count
// changes nothing, and a position past the end changes nothing. Lengths stay below 2^31 bytes
// (std::length_error beyond).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

class StrPP {
 public:
  StrPP() = default;
  StrPP(char c, int32_t count);
  StrPP(const char* text);  // NOLINT: texts convert to strings wherever one is expected
  StrPP(const char* text, int32_t position, int32_t count);
  StrPP(const StrPP& other);
  StrPP(StrPP&& other) noexcept;
  StrPP(const StrPP& other, int32_t position, int32_t count);
  explicit StrPP(int32_t value);
  explicit StrPP(long value);
  StrPP(float value, const char* format);
  StrPP(double value, const char* format);

  // Destroying the string last searched ends that search: FindNext and FindPrev then answer -1.
  virtual ~StrPP();

  // Hands the buffer to the caller (NULL when there is none) and leaves the string empty
  // without one.
  virtual std::unique_ptr<char[]> Detach();
  virtual void AssignPart(const StrPP& source, int32_t position, int32_t count);
  virtual void Assign(const StrPP& source);
  virtual void AssignPart(const char* text, int32_t position, int32_t count);
  virtual void Assign(const char* text);
  virtual void AssignRepeated(char c, int32_t count);
  virtual void Append(const StrPP& source);
  virtual void Append(const char* text);
  virtual void Append(char c);
  // Capacity for a text of `needed` bytes: 16, plus steps of 8 until it holds them, plus one
  // for the terminator. It never starts from the current capacity.
  virtual int32_t GrowCapacity(int32_t needed) const;
  virtual void AssignNumber(int32_t value);
  virtual void AssignNumber(long value);  // the value saturated to 32 bits
  // A valid, different `format` becomes the library's default double format for good; the
  // value is then written with the default.
  virtual void AssignDouble(double value, const char* format);
  virtual char First() const;
  virtual const char* Text() const;
  virtual char* Text();
  virtual const char* TextAt(int32_t index) const;
  virtual char* TextAt(int32_t index);
  virtual void CopyPart(StrPP* result, int32_t position, int32_t count) const;
  virtual int32_t Length() const;
  virtual void ToUpper();
  virtual void ToLower();
  virtual double ToDouble() const;
  virtual float ToFloat() const;
  virtual long ToLong() const;
  virtual int32_t ToInt() const;
  virtual StrPP& operator=(double value);
  virtual StrPP& operator=(float value);
  virtual StrPP& operator=(int32_t value);
  virtual StrPP& operator=(long value);
  virtual StrPP& operator=(const StrPP& source);
  virtual StrPP& operator=(const char* text);
  virtual StrPP& operator=(char c);
  virtual StrPP& operator+=(double value);
  virtual StrPP& operator+=(float value);
  virtual StrPP& operator+=(int32_t value);
  virtual StrPP& operator+=(long value);
  virtual StrPP& operator+=(const StrPP& source);
  virtual StrPP& operator+=(const char* text);
  virtual StrPP& operator+=(char c);

  // Moving the string last searched ends that search too.
  StrPP& operator=(StrPP&& other) noexcept;

  int32_t Capacity() const { return capacity_ - view_start_; }
  std::string_view View() const { return {Text(), static_cast<size_t>(Length())}; }

  void Insert(int32_t position, const StrPP& source);
  // A count of 0 deletes to the end.
  void Delete(int32_t position, int32_t count);
  // Delete, then Insert at the same place (so a count of 0 replaces the whole rest).
  void Replace(int32_t position, int32_t count, const StrPP& source);
  std::unique_ptr<char[]> CopyOut() const;
  // Mode 0 trims the start, 1 both ends, 2 the end; character 0 means white space.
  void Trim(int mode, char c);
  // Mode 0 left, 1 centre, 2 right. Flag 1 cuts a longer text to the width, flag 2 trims white
  // space first.
  void Justify(int mode, int32_t width, int flags);
  void KeepLeft(int32_t count);
  void KeepRight(int32_t count);
  void KeepMid(int32_t position, int32_t count);
  void Repeat(int32_t count);
  int32_t Reserve(int32_t n);
  void FreeExtra();

  // Byte offsets, or -1. Find and FindLast start a search of this string; FindNext and FindPrev
  // go on with it, and answer -1 on any other string. One search exists library-wide.
  int32_t Find(const char* pattern);
  int32_t FindNext();
  int32_t FindPrev();
  int32_t FindLast(const char* pattern);

  // The parts of a path with "/" separators.
  StrPP DirectoryPart();
  StrPP FilePart();
  StrPP BaseName();

  // Base 26 in letters, most significant first: 0 is "a", 25 "z", 26 "ba". Negative: no change.
  void ToLetters(int32_t number);
  // The reverse, letters folded to lower case; saturates at 32 bits.
  int32_t FromLetters() const;

 protected:
  // Replaces the viewed text with `text` (which may lie in this string's own buffer).
  void SetView(std::string_view text);
  // Moves the start of the view within the buffer; the bytes before it stay.
  void SetViewStart(int32_t start);
  int32_t view_start() const { return view_start_; }
  int32_t total_length() const { return length_; }

 private:
  // Makes room for a view of `needed` bytes, keeping the first `keep` bytes of the view and the
  // bytes before it; the rest of the view is undefined after a reallocation.
  void Ensure(int32_t needed, int32_t keep);
  void SetViewLength(int32_t length);
  void ReleaseSearch();

  char* buffer_ = nullptr;
  int32_t length_ = 0;    // bytes before the terminator, the whole buffer
  int32_t capacity_ = 0;  // buffer size, 0 without one
  int32_t view_start_ = 0;
};

// The library's empty string.
StrPP& EmptyString();

StrPP operator+(const StrPP& left, const char* right);
StrPP operator+(const char* left, const StrPP& right);
StrPP operator+(const StrPP& left, const StrPP& right);
// n copies; one when n is below 1.
StrPP operator*(const StrPP& text, int32_t n);
StrPP operator*(int32_t n, const StrPP& text);

StrPP Mid(const StrPP& text, int32_t position, int32_t count);
StrPP Left(const char* text, int32_t count);
StrPP Right(const char* text, int32_t count);
StrPP Mid(const char* text, int32_t position, int32_t count);
StrPP UpperCopy(const char* text);
StrPP LowerCopy(const char* text);
StrPP JustifiedCopy(const char* text, int mode, int32_t width, int flags);
StrPP TrimmedCopy(const char* text, int mode, char c);

// Cuts `text` at every occurrence of `separator` into *out (one array, count + 1 elements);
// answers the number of pieces, or 0 with *out untouched when the separator does not occur.
int32_t SplitString(const char* text, std::unique_ptr<StrPP[]>* out, const char* separator);
// Replaces occurrences of `from` in *target by `to`, going on after each inserted `to`, at most
// `maximum` times (0: all); answers the count. An empty `from` replaces nothing.
int32_t ReplaceString(const char* from, const char* to, StrPP* target, int32_t maximum);

std::ostream& operator<<(std::ostream& stream, const StrPP& text);
// One word delimited by white space, at most 255 bytes of it (the rest stays in the stream).
std::istream& operator>>(std::istream& stream, StrPP& text);

// Non-zero: comparisons of the library are case-sensitive (the default); zero: ASCII letters
// fold.
void SetStringCompareMode(int case_sensitive);
// Compares with the library's current comparison: <0, 0 or >0.
int CompareStrings(const char* left, const char* right);
