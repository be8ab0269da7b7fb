/*
 * Reads and writes the accounts file as text lines: a header line, then a "domain" line per domain
 * followed by "account" lines for its accounts, with fields split by tabs. ParseAccountsFile
 * checks every field and builds the result aside, moving it into the caller's object only at the
 * end. FormatAccountsFile writes the same layout. ReadAccountsFile and WriteAccountsFile add file
 * access on top, and FindDomain and FindAccount give the case-blind lookups the parser also uses
 * to refuse duplicates.
 */
#include "host/account_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/automation/utf.h"
#include "platform/system/host_files.h"
#include "platform/text/ascii_case.h"

namespace {

constexpr std::string_view kHeader = "gatrix-accounts\t1";

// This always returns at least one field: a line without tabs gives itself, and "a\t" gives "a"
// and an empty field, so a caller may read the first field of any line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return fields;
}

template <typename T>
bool ParseNumber(std::string_view text, T min, T max, T* out) {
  // Twenty characters cover every value of the types used. from_chars takes no plus sign or
  // spaces, and the whole text must be used, so "12 " and "+5" fail, while "-1" fails only on the
  // range check.
  if (text.empty() || text.size() > 20) return false;
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  if (value < min || value > max) return false;
  *out = value;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not written, so it is not accepted either
}

template <size_t N>
bool ParseHex(std::string_view text, std::array<uint8_t, N>* out) {
  // Two lower-case digits per byte, high nibble first, so "0a" gives 10; any other length is
  // refused.
  if (text.size() != 2 * N) return false;
  for (size_t i = 0; i < N; ++i) {
    int hi = HexDigit(text[2 * i]);
    int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    (*out)[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

template <size_t N>
void AppendHex(const std::array<uint8_t, N>& bytes, std::string* out) {
  // The high nibble is written first, the order ParseHex reads it back.
  static constexpr char kDigits[] = "0123456789abcdef";
  for (uint8_t b : bytes) {
    out->push_back(kDigits[b >> 4]);
    out->push_back(kDigits[b & 0xF]);
  }
}

// Times and ages stay far inside what a LONG of seconds or a DATE can say.
constexpr int64_t kMaxSeconds = int64_t{1} << 40;
constexpr int64_t kMaxAge = 0x7FFFFFFF;

}  // namespace

bool IsValidAccountName(std::string_view name) {
  if (name.empty() || name.size() > kAccountNameMaxBytes) return false;
  for (char c : name) {
    // Bytes below 0x20 include tab and newline, so a valid name can never split a field or a line.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return Utf8ToUtf16Strict(name).has_value();
}

HRESULT ParseAccountsFile(std::string_view bytes, AccountsData* out) {
  if (out == nullptr) return E_POINTER;
  // This is cleared first so that any refusal leaves the caller with no domains.
  out->domains.clear();
  if (bytes.size() > kAccountsFileMaxBytes) return STG_E_DOCFILECORRUPT;
  AccountsData data;
  bool header_seen = false;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    // Every line ends with a newline, the last one too: a cut file is refused.
    if (end == std::string_view::npos) return STG_E_DOCFILECORRUPT;
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    // The first line must be exactly the header; an empty input never sets header_seen and is
    // refused below.
    if (!header_seen) {
      if (line != kHeader) return STG_E_DOCFILECORRUPT;
      header_seen = true;
      continue;
    }
    std::vector<std::string_view> f = SplitTabs(line);
    // Each kind of line has a fixed field count, and anything else, an empty line included, is
    // corrupt.
    if (f[0] == "domain" && f.size() == 3) {
      DomainRecord domain;
      // Because names are compared ignoring ASCII case, "Home" after "HOME" is a duplicate and
      // refuses the file.
      if (!IsValidAccountName(f[1]) || FindDomain(&data, f[1]) != nullptr) {
        return STG_E_DOCFILECORRUPT;
      }
      domain.name = std::string(f[1]);
      if (!ParseNumber<int64_t>(f[2], 0, kMaxAge, &domain.min_password_age)) {
        return STG_E_DOCFILECORRUPT;
      }
      data.domains.push_back(std::move(domain));
    } else if (f[0] == "account" && f.size() == 6) {
      if (data.domains.empty()) return STG_E_DOCFILECORRUPT;  // accounts follow their domain
      // An account belongs to the nearest domain line above it.
      DomainRecord& domain = data.domains.back();
      AccountRecord account;
      if (!IsValidAccountName(f[1]) || FindAccount(&domain, f[1]) != nullptr) {
        return STG_E_DOCFILECORRUPT;
      }
      account.name = std::string(f[1]);
      if (!ParseNumber<uint32_t>(f[2], 1, kAccountMaxIterations, &account.iterations) ||
          !ParseHex(f[3], &account.salt) || !ParseHex(f[4], &account.hash) ||
          !ParseNumber<int64_t>(f[5], 0, kMaxSeconds, &account.last_change)) {
        return STG_E_DOCFILECORRUPT;
      }
      domain.accounts.push_back(std::move(account));
    } else {
      return STG_E_DOCFILECORRUPT;
    }
  }
  if (!header_seen) return STG_E_DOCFILECORRUPT;
  *out = std::move(data);
  return S_OK;
}

// Names and ranges are not checked here, so the text parses back only when the records keep the
// parser's rules.
std::string FormatAccountsFile(const AccountsData& data) {
  std::string out(kHeader);
  out.push_back('\n');
  for (const DomainRecord& domain : data.domains) {
    out += "domain\t" + domain.name + "\t" + std::to_string(domain.min_password_age) + "\n";
    for (const AccountRecord& a : domain.accounts) {
      out += "account\t" + a.name + "\t" + std::to_string(a.iterations) + "\t";
      AppendHex(a.salt, &out);
      out.push_back('\t');
      AppendHex(a.hash, &out);
      out += "\t" + std::to_string(a.last_change) + "\n";
    }
  }
  return out;
}

HRESULT ReadAccountsFile(const std::string& path, AccountsData* out, std::string* problem) {
  if (out == nullptr) return E_POINTER;
  out->domains.clear();
  // problem is filled only when the caller passed one; the HRESULT is returned either way.
  auto fail = [&](HRESULT hr, std::string text) {
    if (problem != nullptr) *problem = std::move(text);
    return hr;
  };
  std::string bytes;
  switch (ReadHostFile(path, kAccountsFileMaxBytes, &bytes)) {
    case HostFileRead::kRead:
      break;
    case HostFileRead::kMissing:
      // A missing file is not an error: out stays cleared and problem is left untouched.
      return S_FALSE;
    case HostFileRead::kNotRegular:
      return fail(HRESULT_FROM_WIN32(ERROR_CANTOPEN), path + " is not a regular file");
    case HostFileRead::kTooLarge:
      return fail(STG_E_DOCFILECORRUPT, path + " is larger than an accounts file may be");
    case HostFileRead::kFailed:
      return fail(HRESULT_FROM_WIN32(ERROR_CANTREAD),
                  "cannot read " + path + ": " + std::strerror(errno));
  }
  if (HRESULT hr = ParseAccountsFile(bytes, out); FAILED(hr)) {
    return fail(hr, path + " is not a well-formed accounts file");
  }
  return S_OK;
}

HRESULT WriteAccountsFile(const std::string& path, const AccountsData& data) {
  // Any nonzero result from ReplaceHostFile becomes ERROR_CANTWRITE.
  return ReplaceHostFile(path, FormatAccountsFile(data)) == 0 ? S_OK
                                                              : HRESULT_FROM_WIN32(ERROR_CANTWRITE);
}

DomainRecord* FindDomain(AccountsData* data, std::string_view name) {
  for (DomainRecord& d : data->domains) {
    if (EqualsIgnoringAsciiCase(d.name, name)) return &d;
  }
  return nullptr;
}

AccountRecord* FindAccount(DomainRecord* domain, std::string_view name) {
  for (AccountRecord& a : domain->accounts) {
    if (EqualsIgnoringAsciiCase(a.name, name)) return &a;
  }
  return nullptr;
}
