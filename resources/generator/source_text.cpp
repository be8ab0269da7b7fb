/*
 * Reads source files as numbered lines and turns their words into ids, texts and tokens, throwing
 * SourceError with the file and line at the first fault. Tokenize splits a script line and passes
 * each quoted text through Unescape, which also holds every text to well-formed UTF-8.
 */
#include "resources/generator/source_text.h"

#include <fstream>

#include "resources/generator/resources.h"

namespace {

// Accepts only shortest-form UTF-8 of scalar values. Lead bytes 0xC0, 0xC1 and those above 0xF4
// are rejected, and the decoded value must not be overlong, a surrogate or above 0x10FFFF; for
// example, E0 80 80 decodes to 0, which is below 0x800, and fails.
bool IsWellFormedUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t code = 0;
    if (byte < 0x80) {
      ++i;
      continue;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      extra = 1;
      code = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      extra = 2;
      code = byte & 0x0F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      extra = 3;
      code = byte & 0x07;
    } else {
      return false;
    }
    // The lead byte and all `extra` continuation bytes must fit, so the bytes remaining from the
    // lead must number more than extra.
    if (text.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    const uint32_t smallest = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::vector<SourceLine> ReadSourceLines(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SourceError(file, 0, "cannot open the file");
  std::vector<SourceLine> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back({number, text});
  }
  if (in.bad()) throw SourceError(file, number, "read error");
  return lines;
}

uint32_t ParseId(std::string_view text, const std::string& file, int line) {
  // At most five digits keep the value below 100000, so the uint32_t cannot overflow before the
  // range check. Leading zeros are allowed, so '00042' gives 42, while '0' fails.
  if (text.empty() || text.size() > 5) throw SourceError(file, line, "bad id '" + std::string(text) + "'");
  uint32_t id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') throw SourceError(file, line, "bad id '" + std::string(text) + "'");
    id = id * 10 + static_cast<uint32_t>(c - '0');
  }
  if (id == 0 || id > 65535) throw SourceError(file, line, "id out of range 1 to 65535: " + std::string(text));
  return id;
}

std::string Unescape(std::string_view text, const std::string& file, int line) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Raw control characters are refused before escapes are read, so tabs and newlines can only be
    // written as \t and \n.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      throw SourceError(file, line, "control character in text (write \\n or \\t)");
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == text.size()) throw SourceError(file, line, "backslash at the end of the text");
    switch (text[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      default:
        throw SourceError(file, line, std::string("unknown escape \\") + text[i]);
    }
  }
  if (!IsWellFormedUtf8(out)) throw SourceError(file, line, "text is not well-formed UTF-8");
  return out;
}

std::vector<Token> Tokenize(std::string_view line, const std::string& file, int number) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i == line.size()) break;
    if (line[i] == '"') {
      const size_t start = ++i;
      while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
      if (i >= line.size()) throw SourceError(file, number, "unterminated text");
      tokens.push_back({Unescape(line.substr(start, i - start), file, number), true});
      ++i;
      if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
        throw SourceError(file, number, "missing blank after a text");
      }
    } else {
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"') ++i;
      tokens.push_back({std::string(line.substr(start, i - start)), false});
    }
  }
  return tokens;
}
