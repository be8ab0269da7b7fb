/*
 * Converts between a RegistryTree and REGEDIT4 text. ParseRegistryText runs a one-shot Parser that
 * reads the text line by line. Each bracketed line sets the current key, each value line after it
 * is stored into that key, and the first fault stops the parse with its line and a message.
 * FormatRegistryText walks each root depth-first and writes sections the Parser reads back.
 * Strings are quoted with the same two escapes, hex data breaks lines with the same trailing
 * backslash, and text a quoted string cannot hold goes out as UTF-16LE hex.
 */
#include "platform/registry/registry_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/automation/utf.h"
#include "platform/registry/registry.h"

namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kHexBytesPerLine = 25;  // keeps hex lines within 80 columns, as regedit does

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}
std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads 1 to 8 hex digits from the front of `s`.
std::optional<DWORD> TakeHexNumber(std::string_view* s) {
  DWORD number = 0;
  size_t digits = 0;
  while (digits < s->size() && HexDigit((*s)[digits]) >= 0) {
    // A ninth digit fails the whole number rather than letting the shift push out the high digits,
    // so "123456789" is an error and not 0x23456789.
    if (digits == 8) return std::nullopt;
    number = (number << 4) | static_cast<DWORD>(HexDigit((*s)[digits]));
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  // Only the digits are consumed; the caller checks what follows, such as the ')' of hex(7) or the
  // line end after dword:.
  s->remove_prefix(digits);
  return number;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  // substr clamps to the string's length, so a prefix longer than s simply compares unequal.
  return s.substr(0, prefix.size()) == prefix;
}

class Parser {
 public:
  Parser(std::string_view text, RegistryTree* tree, RegistryParseError* error)
      : text_(text), tree_(tree), error_(error) {}

  // Lines are sorted by their first non-blank character: blank and ';' lines are skipped, '['
  // starts a key, '"' or '@' a value, and anything else stops the parse.
  bool Run() {
    // Only the UTF-8 mark is dropped, and the header check comes right after, so the mark must sit
    // directly before REGEDIT4.
    if (StartsWith(text_, kByteOrderMark)) text_.remove_prefix(kByteOrderMark.size());
    std::string_view line;
    if (!NextLine(&line) || TrimRight(line) != kHeader) {
      line_ = 1;
      return Fail("the file does not begin with the line REGEDIT4");
    }
    while (NextLine(&line)) {
      line = Trim(line);
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        if (!KeyLine(line)) return false;
      } else if (line.front() == '"' || line.front() == '@') {
        if (!ValueLine(line)) return false;
      } else {
        return Fail("neither a key nor a value");
      }
    }
    return true;
  }

 private:
  // The next physical line without its line end; false at the end of the text.
  bool NextLine(std::string_view* line) {
    // pos_ can pass the size by one after a last line without '\n', and text ending in "\n" yields
    // no extra empty line.
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    *line = text_.substr(pos_, end - pos_);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    // Steps past the '\n'. line_ counts physical lines, including the continuation lines HexValue
    // pulls, so errors name the real line.
    pos_ = end + 1;
    ++line_;
    return true;
  }

  // Always false, so callers can write return Fail(...); with a null error the details are
  // dropped.
  bool Fail(std::string message) {
    if (error_ != nullptr) {
      error_->line = line_;
      error_->message = std::move(message);
    }
    return false;
  }

  bool KeyLine(std::string_view line) {
    // Run has already seen the '['; a lone "[" has size 1, ends in '[' and fails here.
    if (line.back() != ']' || line.size() < 2) return Fail("a key line must end with ]");
    std::string_view path = line.substr(1, line.size() - 2);
    const size_t split = path.find('\\');
    // With no backslash, split is npos and the whole path is taken as the root name.
    const std::string_view root_name = path.substr(0, split);
    int root = -1;
    for (int i = 0; i < kRegistryRootCount; ++i) {
      if (FoldedEqual(root_name, kRegistryRootNames[i])) root = i;
    }
    if (root < 0) return Fail("unknown root key");
    // Counted before anything is built: one line of many thousand levels costs nothing.
    if (split != std::string_view::npos &&
        static_cast<size_t>(std::count(path.begin() + split + 1, path.end(), '\\')) >=
            kMaxKeyDepth) {
      // The backslashes after the root's own are one fewer than the levels: "ROOT\a\b\c" counts 2
      // for 3 levels, so only paths with more than kMaxKeyDepth levels fail.
      return Fail("a key deeper than " + std::to_string(kMaxKeyDepth) + " levels");
    }
    std::vector<std::string> names;
    // A trailing separator as in "[ROOT\]" is rejected here; SplitKeyPath judges the names
    // themselves.
    if (split != std::string_view::npos &&
        (split + 1 == path.size() || !SplitKeyPath(path.substr(split + 1), &names))) {
      return Fail("invalid key name");
    }
    // A bare root line leaves names empty. Every later value line goes into key_ until the next
    // key line.
    key_ = CreatePath(tree_->roots[root].get(), names, false, nullptr);
    return true;
  }

  bool ValueLine(std::string_view line) {
    if (key_ == nullptr) return Fail("a value before the first key");
    std::string name;
    // '@' names the default value, kept under the empty name, which AppendValue writes back as
    // '@'.
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!TakeQuoted(&line, &name)) {
      return false;
    } else if (!IsValidValueName(name)) {
      return Fail("invalid value name");
    }
    line = TrimLeft(line);
    if (line.empty() || line.front() != '=') return Fail("expected = after the value name");
    line = TrimLeft(line.substr(1));

    RegistryValue value;
    // The value kind is chosen by its first characters: dword: is tested before hex, and "hex"
    // covers both hex: and hex(N):.
    if (!line.empty() && line.front() == '"') {
      std::string text;
      if (!TakeQuoted(&line, &text)) return false;
      if (!line.empty()) return Fail("text after the closing quote");
      // Quoted text becomes REG_SZ only if MakeRegistryValue accepts it as UTF-8.
      if (!MakeRegistryValue(REG_SZ, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                             &value)) {
        return Fail("the text is not UTF-8");
      }
    } else if (StartsWith(line, "dword:")) {
      line.remove_prefix(6);
      const std::optional<DWORD> number = TakeHexNumber(&line);
      if (!number || !line.empty()) return Fail("dword: needs 1 to 8 hex digits");
      // Stored little-endian: dword:12345678 gives bytes 78 56 34 12, the order AppendValue
      // reassembles.
      const uint8_t bytes[4] = {static_cast<uint8_t>(*number), static_cast<uint8_t>(*number >> 8),
                                static_cast<uint8_t>(*number >> 16),
                                static_cast<uint8_t>(*number >> 24)};
      MakeRegistryValue(REG_DWORD, bytes, 4, &value);
    } else if (StartsWith(line, "hex")) {
      if (!HexValue(line.substr(3), &value)) return false;
    } else {
      return Fail("unknown kind of value");
    }
    auto it = key_->values.find(name);
    if (it == key_->values.end()) {
      key_->values.emplace(std::move(name), std::move(value));
    } else {
      it->second = std::move(value);  // a later line for the same value wins, as on import
    }
    return true;
  }

  // A quoted string at the front of `line`, with \\ and \" as its only escapes.
  bool TakeQuoted(std::string_view* line, std::string* out) {
    // Index 1 skips the opening quote the caller has already seen. On success the line is left at
    // the first non-blank after the closing quote, so "a\"b" = x yields a"b and leaves "= x".
    out->clear();
    for (size_t i = 1; i < line->size(); ++i) {
      const char c = (*line)[i];
      if (c == '"') {
        *line = TrimLeft(line->substr(i + 1));
        return true;
      }
      if (c == '\0') return Fail("NUL inside a string");
      if (c == '\\') {
        if (i + 1 == line->size() || ((*line)[i + 1] != '\\' && (*line)[i + 1] != '"')) {
          return Fail("unknown escape in a string");
        }
        // Steps over the backslash so the escaped character is pushed as itself.
        ++i;
      }
      out->push_back((*line)[i]);
    }
    return Fail("a string without its closing quote");
  }

  // "hex:" or "hex(N):" then comma-separated byte pairs, continued by a trailing "\".
  bool HexValue(std::string_view rest, RegistryValue* value) {
    // Plain hex: means REG_BINARY; hex(N): takes N in hex, so hex(7): is type 7.
    DWORD type = REG_BINARY;
    if (!rest.empty() && rest.front() == '(') {
      rest.remove_prefix(1);
      const std::optional<DWORD> number = TakeHexNumber(&rest);
      if (!number || rest.empty() || rest.front() != ')') return Fail("hex( needs a type in hex");
      rest.remove_prefix(1);
      type = *number;
    }
    if (rest.empty() || rest.front() != ':') return Fail("expected : after hex");
    rest.remove_prefix(1);

    std::vector<uint8_t> bytes;
    while (true) {
      // Continuation lines come raw from NextLine, so their leading blanks, such as AppendHex's
      // two-space indent, are trimmed here.
      rest = Trim(rest);
      bool continued = false;
      // The trailing backslash is removed before the bytes are read, so "00,01,\" reads 00 and 01
      // and then asks for the next line.
      if (!rest.empty() && rest.back() == '\\') {
        continued = true;
        rest = TrimRight(rest.substr(0, rest.size() - 1));
      }
      while (!rest.empty()) {
        if (rest.size() < 2 || HexDigit(rest[0]) < 0 || HexDigit(rest[1]) < 0) {
          return Fail("a byte must be two hex digits");
        }
        bytes.push_back(static_cast<uint8_t>(HexDigit(rest[0]) << 4 | HexDigit(rest[1])));
        rest = TrimLeft(rest.substr(2));
        if (rest.empty()) break;
        if (rest.front() != ',') return Fail("bytes must be separated by commas");
        // A comma with nothing after it ends the loop, so "01,\" as AppendHex writes it is
        // accepted, while "01,,02" fails at the empty byte.
        rest = TrimLeft(rest.substr(1));
      }
      if (!continued) break;
      // A continued value at the end of the file fails rather than ending quietly.
      if (!NextLine(&rest)) return Fail("the file ends inside a continued value");
    }
    return MakeValueFromBytes(type, bytes, value);
  }

  bool MakeValueFromBytes(DWORD type, const std::vector<uint8_t>& bytes, RegistryValue* value) {
    // For every other type, MakeRegistryValue alone decides whether the raw bytes suit it.
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
      if (!MakeRegistryValue(type, bytes.data(), bytes.size(), value)) {
        return Fail("the data does not suit the value's type");
      }
      return true;
    }
    // Strings in hex form are UTF-16LE; the first NUL unit ends them.
    if (bytes.size() % 2 != 0) return Fail("UTF-16 text with an odd count of bytes");
    std::u16string units;
    // Pairs are read low byte first: 41 00 42 00 00 00 gives "AB", and any bytes after the first
    // NUL unit are ignored.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
      if (unit == 0) break;
      units.push_back(unit);
    }
    // The text is stored as UTF-8, as quoted text is, so the hex and quoted forms of the same
    // REG_SZ text load equal.
    const std::optional<std::string> text = Utf16ToUtf8Strict(units);
    if (!text) return Fail("ill-formed UTF-16 text");
    MakeRegistryValue(type, reinterpret_cast<const uint8_t*>(text->data()), text->size(), value);
    return true;
  }

  // Not owned: the caller's text must outlive Run, and every line view points into it.
  std::string_view text_;
  RegistryTree* tree_;
  RegistryParseError* error_;
  // Offset of the next unread line; line_ counts the lines read so far.
  size_t pos_ = 0;
  size_t line_ = 0;
  // The key set by the last key line; null until one is seen.
  RegistryKey* key_ = nullptr;
};

// Escapes exactly the two characters TakeQuoted accepts after a backslash, so text without NUL or
// line breaks reads back unchanged.
void AppendQuoted(std::string* out, std::string_view text) {
  out->push_back('"');
  for (char c : text) {
    if (c == '\\' || c == '"') out->push_back('\\');
    out->push_back(c);
  }
  out->push_back('"');
}

void AppendHex(std::string* out, std::string_view prefix, const std::vector<uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out->append(prefix);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out->push_back(',');
    // Breaks after every 25 bytes. The comma stays on the old line, followed by "\" and a
    // two-space indent, so 30 bytes give 25 on the first line and 5 on the next.
    if (i > 0 && i % kHexBytesPerLine == 0) out->append("\\\n  ");
    out->push_back(kDigits[bytes[i] >> 4]);
    out->push_back(kDigits[bytes[i] & 0xF]);
  }
}

// UTF-16LE units plus a two-byte NUL terminator; the parser stops at that NUL, so the terminator
// is not kept on reload.
std::vector<uint8_t> Utf16LeWithTerminator(std::string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : Utf8ToUtf16(text)) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

void AppendValue(std::string* out, const std::string& name, const RegistryValue& value) {
  if (name.empty()) {
    out->push_back('@');
  } else {
    AppendQuoted(out, name);
  }
  out->push_back('=');
  std::string_view text(reinterpret_cast<const char*>(value.data.data()), value.data.size());
  // One trailing NUL is dropped so a stored terminator does not reach the output; only the two
  // string cases use this view.
  if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  switch (value.type) {
    case REG_SZ:
      // A line break cannot stand inside a quoted string: such text goes in hex form.
      if (text.find_first_of("\r\n") == std::string_view::npos) {
        AppendQuoted(out, text);
      } else {
        // Text with line breaks goes out as UTF-16LE hex, which MakeValueFromBytes decodes back to
        // the same UTF-8 text.
        AppendHex(out, "hex(1):", Utf16LeWithTerminator(text));
      }
      break;
    case REG_EXPAND_SZ:
      AppendHex(out, "hex(2):", Utf16LeWithTerminator(text));
      break;
    case REG_DWORD: {
      // A REG_DWORD of other than 4 bytes cannot be written as a dword: line, so its raw bytes go
      // out in hex form.
      if (value.data.size() != 4) {
        AppendHex(out, "hex(4):", value.data);
        break;
      }
      // The bytes are combined little-endian. The top byte is cast first because an int-promoted
      // byte of 0x80 or more, shifted by 24, would not fit in int.
      const DWORD number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                           static_cast<DWORD>(value.data[3]) << 24;
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
      out->append(buffer);
      break;
    }
    case REG_BINARY:
      AppendHex(out, "hex:", value.data);
      break;
    default: {
      char prefix[16];
      // The largest type gives "hex(ffffffff):", 14 characters plus the NUL, within the 16-byte
      // buffer.
      std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
      AppendHex(out, prefix, value.data);
      break;
    }
  }
  out->push_back('\n');
}

void AppendKey(std::string* out, const RegistryKey& key, const std::string& path, bool is_root) {
  // A volatile key is skipped with its whole subtree, since this return comes before the children.
  if (key.is_volatile) return;
  // A root with no values prints no header, but its children still print below it.
  if (!is_root || !key.values.empty()) {
    out->append("[").append(path).append("]\n");
    for (const auto& [name, value] : key.values) AppendValue(out, name, value);
    out->push_back('\n');
  }
  for (const auto& [name, child] : key.subkeys) {
    // Each child's path is its parent's plus a backslash and the child's name, the form KeyLine
    // splits.
    AppendKey(out, *child, path + "\\" + child->name, false);
  }
}

}  // namespace

bool ParseRegistryText(std::string_view text, RegistryTree* tree, RegistryParseError* error) {
  return Parser(text, tree, error).Run();
}

std::string FormatRegistryText(const RegistryTree& tree) {
  // The header is followed by a blank line, and each section ends with its own blank line.
  std::string out(kHeader);
  out.append("\n\n");
  for (int i = 0; i < kRegistryRootCount; ++i) {
    AppendKey(&out, *tree.roots[i], std::string(kRegistryRootNames[i]), true);
  }
  return out;
}
