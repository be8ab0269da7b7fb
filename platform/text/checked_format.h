// Formatting of texts that come from a resource library and are used as format strings. Each
// directive is checked against the typed argument it would consume; anything that does not match
// or is not understood is copied literally, so a resource text never reaches printf as a format.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

// Integers that can be format arguments: not bool and not the character types, which would
// otherwise print as numbers by accident.
template <typename T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                        !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                        !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

// One argument of a formatting call: an integer (which remembers its width and signedness, so
// %u of a negative 32-bit value prints as it would on a platform with 32-bit int) or a text in
// UTF-8 or UTF-16. Texts are held as views: a FormatArg lives only for the call it is passed to.
// The constructors are implicit so that a call lists its arguments as printf's would.
class FormatArg {
 public:
  enum class Kind { kSigned, kUnsigned, kText8, kText16 };

  template <FormatInteger T>
  FormatArg(T value)
      : kind_(std::is_signed_v<T> ? Kind::kSigned : Kind::kUnsigned),
        bits_(sizeof(T) > 4 ? 64 : 32),
        integer_(static_cast<uint64_t>(value)) {}

  FormatArg(std::string_view text) : kind_(Kind::kText8), text8_(text) {}
  FormatArg(const std::string& text) : kind_(Kind::kText8), text8_(text) {}
  // A null pointer is the empty text, as a null BSTR is.
  FormatArg(const char* text) : kind_(Kind::kText8), text8_(text ? text : "") {}
  FormatArg(std::u16string_view text) : kind_(Kind::kText16), text16_(text) {}
  FormatArg(const std::u16string& text) : kind_(Kind::kText16), text16_(text) {}
  // Takes a BSTR too; its units up to the first zero unit are the text.
  FormatArg(const char16_t* text) : kind_(Kind::kText16), text16_(text ? text : u"") {}

  Kind kind() const { return kind_; }
  bool IsText() const { return kind_ == Kind::kText8 || kind_ == Kind::kText16; }
  // The value as the signed or unsigned integer of the argument's own width.
  int64_t AsSigned() const;
  uint64_t AsUnsigned() const;
  std::string_view text8() const { return text8_; }
  std::u16string_view text16() const { return text16_; }

 private:
  Kind kind_;
  int bits_ = 0;
  uint64_t integer_ = 0;
  std::string_view text8_;
  std::u16string_view text16_;
};

// Understood directives, each consuming the next argument in order:
//   %s (a text), %d %i (an integer, signed), %u %x %X (an integer, unsigned),
//   with an optional `l` (ignored: the argument carries its own width), an optional width of up
//   to 256 and the flags `-` (left-align) and `0` (zero-pad, numbers only); and %% for "%".
// A directive whose argument is missing or of another kind is copied literally and still takes
// that argument; anything else after a "%" (%n, %p, %*d, %.3s, %lld...) is copied and takes none.
// Inserts %1 to %99 name an argument by position and insert it whatever its kind (numbers in
// decimal); %1!spec! formats it with one of the directives above written without its "%".
// "%" followed by digits and a conversion letter is a width (%5s), otherwise an insert (%1).
// Numbers are always written the English way, whatever the process's locale.
std::string FormatResourceText(std::string_view format, std::span<const FormatArg> args);
std::u16string FormatResourceText(std::u16string_view format, std::span<const FormatArg> args);

inline std::string FormatResourceText(std::string_view format,
                                      std::initializer_list<FormatArg> args) {
  return FormatResourceText(format, std::span<const FormatArg>(args.begin(), args.size()));
}
inline std::u16string FormatResourceText(std::u16string_view format,
                                         std::initializer_list<FormatArg> args) {
  return FormatResourceText(format, std::span<const FormatArg>(args.begin(), args.size()));
}
