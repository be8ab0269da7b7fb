#include "platform/text/checked_format.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/automation/utf.h"

int64_t FormatArg::AsSigned() const {
  if (bits_ == 32) return static_cast<int32_t>(static_cast<uint32_t>(integer_));
  return static_cast<int64_t>(integer_);
}

uint64_t FormatArg::AsUnsigned() const {
  if (bits_ == 32) return static_cast<uint32_t>(integer_);
  return integer_;
}

namespace {

// A larger width is more likely a damaged text than a layout, and would let a text ask for an
// allocation of any size.
constexpr size_t kMaxWidth = 256;

struct Spec {
  bool left = false;
  bool zero = false;
  size_t width = 0;
  char conversion = 0;
};

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool IsConversion(char32_t c) {
  return c == 's' || c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X';
}

// Reads flags, width, an optional `l` and the conversion letter at `pos`. On success `*end` is
// just past the letter; on failure it is past whatever was read, so the caller can copy exactly
// that much literally. A width above the limit is kept, for Apply to refuse.
template <typename CharT>
std::optional<Spec> ParseSpec(std::basic_string_view<CharT> text, size_t pos, size_t* end) {
  Spec spec;
  for (; pos < text.size() && (text[pos] == '-' || text[pos] == '0'); ++pos) {
    (text[pos] == '-' ? spec.left : spec.zero) = true;
  }
  for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
    // Stops growing past the limit, so any number of digits neither overflows nor passes.
    spec.width = std::min(spec.width * 10 + static_cast<size_t>(text[pos] - '0'), kMaxWidth + 1);
  }
  if (pos < text.size() && text[pos] == 'l') ++pos;
  *end = pos;
  if (pos >= text.size() || !IsConversion(text[pos])) return std::nullopt;
  *end = pos + 1;
  spec.conversion = static_cast<char>(text[pos]);
  if (spec.left) spec.zero = false;  // as in C, left-alignment wins
  return spec;
}

// Code points, not units: a width lines up characters.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}
size_t CharacterCount(std::u16string_view text) {
  size_t count = 0;
  for (char16_t c : text) count += c < 0xDC00 || c > 0xDFFF;
  return count;
}

template <typename CharT>
std::basic_string<CharT> TextOf(const FormatArg& arg) {
  if constexpr (std::is_same_v<CharT, char>) {
    if (arg.kind() == FormatArg::Kind::kText8) return std::string(arg.text8());
    return Utf16ToUtf8(arg.text16());
  } else {
    if (arg.kind() == FormatArg::Kind::kText16) return std::u16string(arg.text16());
    return Utf8ToUtf16(arg.text8());
  }
}

// The ASCII digits of a number; std::to_chars never consults the locale.
std::string Digits(uint64_t magnitude, int base, bool upper) {
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
  std::string digits(buffer, end);
  if (upper) {
    for (char& c : digits) {
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return digits;
}

template <typename CharT>
std::basic_string<CharT> Widen(std::string_view ascii) {
  return std::basic_string<CharT>(ascii.begin(), ascii.end());
}

template <typename CharT>
void Pad(std::basic_string<CharT>* out, size_t count, CharT fill) {
  out->append(count, fill);
}

// Formats one argument by a spec, or answers nothing when the two do not match.
template <typename CharT>
std::optional<std::basic_string<CharT>> Apply(const Spec& spec, const FormatArg& arg) {
  std::basic_string<CharT> sign;
  std::basic_string<CharT> body;
  if (spec.width > kMaxWidth) return std::nullopt;
  if (spec.conversion == 's') {
    if (!arg.IsText() || spec.zero) return std::nullopt;
    body = TextOf<CharT>(arg);
  } else {
    if (arg.IsText()) return std::nullopt;
    if (spec.conversion == 'd' || spec.conversion == 'i') {
      const int64_t value = arg.AsSigned();
      // The magnitude of INT64_MIN does not fit in int64_t: negate in unsigned arithmetic.
      const uint64_t magnitude =
          value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
      if (value < 0) sign = Widen<CharT>("-");
      body = Widen<CharT>(Digits(magnitude, 10, false));
    } else {
      const int base = spec.conversion == 'u' ? 10 : 16;
      body = Widen<CharT>(Digits(arg.AsUnsigned(), base, spec.conversion == 'X'));
    }
  }
  const size_t length = sign.size() + CharacterCount(std::basic_string_view<CharT>(body));
  const size_t padding = spec.width > length ? spec.width - length : 0;
  std::basic_string<CharT> result;
  if (spec.left) {
    result = sign + body;
    Pad<CharT>(&result, padding, ' ');
  } else if (spec.zero) {
    result = sign;
    Pad<CharT>(&result, padding, '0');
    result += body;
  } else {
    Pad<CharT>(&result, padding, ' ');
    result += sign + body;
  }
  return result;
}

// An insert without a spec takes its argument as it is.
template <typename CharT>
std::basic_string<CharT> Insert(const FormatArg& arg) {
  Spec spec;
  spec.conversion = arg.IsText() ? 's' : arg.kind() == FormatArg::Kind::kSigned ? 'd' : 'u';
  return *Apply<CharT>(spec, arg);
}

template <typename CharT>
std::basic_string<CharT> Format(std::basic_string_view<CharT> format,
                                std::span<const FormatArg> args) {
  std::basic_string<CharT> out;
  out.reserve(format.size());
  size_t next_arg = 0;
  size_t pos = 0;
  while (pos < format.size()) {
    const size_t percent = format.find(CharT('%'), pos);
    if (percent == format.npos) {
      out.append(format.substr(pos));
      break;
    }
    out.append(format.substr(pos, percent - pos));
    pos = percent + 1;
    if (pos == format.size()) {
      out.push_back('%');
      break;
    }
    if (format[pos] == '%') {
      out.push_back('%');
      ++pos;
      continue;
    }

    size_t end = pos;
    std::optional<Spec> spec = ParseSpec(format, pos, &end);
    // Digits that reach a conversion letter are a width (%5s); otherwise they name an insert.
    const bool is_insert = !spec && format[pos] >= '1' && format[pos] <= '9';
    if (!is_insert) {
      // A directive takes its argument even when the two do not match, so every later directive
      // still meets the argument written for it. What is not understood takes none: no argument
      // kind exists for it.
      std::optional<std::basic_string<CharT>> text;
      if (spec && next_arg < args.size()) text = Apply<CharT>(*spec, args[next_arg++]);
      if (text) {
        out += *text;
      } else {
        out.append(format.substr(percent, end - percent));
      }
      pos = end;
      continue;
    }

    size_t index = static_cast<size_t>(format[pos] - '0');
    end = pos + 1;
    if (end < format.size() && IsDigit(format[end])) {
      index = index * 10 + static_cast<size_t>(format[end] - '0');
      ++end;
    }
    std::optional<Spec> insert_spec;
    size_t spec_end = end;
    if (end < format.size() && format[end] == '!') {
      insert_spec = ParseSpec(format, end + 1, &spec_end);
      if (insert_spec && spec_end < format.size() && format[spec_end] == '!') {
        ++spec_end;
      } else {
        insert_spec.reset();  // not a spec: the "!" is plain text after the insert
        spec_end = end;
      }
    }
    std::optional<std::basic_string<CharT>> text;
    if (index <= args.size()) {
      const FormatArg& arg = args[index - 1];
      text = insert_spec ? Apply<CharT>(*insert_spec, arg) : Insert<CharT>(arg);
    }
    if (text) {
      out += *text;
    } else {
      out.append(format.substr(percent, spec_end - percent));
    }
    pos = spec_end;
  }
  return out;
}

}  // namespace

std::string FormatResourceText(std::string_view format, std::span<const FormatArg> args) {
  return Format<char>(format, args);
}

std::u16string FormatResourceText(std::u16string_view format, std::span<const FormatArg> args) {
  return Format<char16_t>(format, args);
}
