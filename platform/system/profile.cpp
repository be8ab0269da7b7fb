#include "platform/system/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/system/drive_paths.h"
#include "platform/text/ascii_case.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;
// A longer line keeps only its first bytes: far more than any real setting, and a file of junk
// without line feeds cannot make one line take all the memory.
constexpr size_t kMaxLine = 1024 * 1024;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return TrimRight(text);
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

enum class Want { kValue, kKeys, kSections };

// Follows the lines of one file and keeps only what the call asks for.
class ProfileScan {
 public:
  ProfileScan(Want want, std::string_view section, std::string_view key, size_t list_limit)
      : want_(want), section_(section), key_(key), list_limit_(list_limit) {}

  // False once the answer is settled, so the rest of the file is not read.
  bool Line(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') return true;
    if (line.front() == '[') {
      std::string_view name = line.substr(1);
      name = Trim(name.substr(0, name.find(']')));
      if (want_ == Want::kSections) return AddName(name);
      in_section_ = EqualsIgnoringAsciiCase(name, section_);
      return true;
    }
    if (!in_section_ || want_ == Want::kSections) return true;
    const size_t equals = line.find('=');
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) return true;
    if (want_ == Want::kKeys) return AddName(key);
    if (!EqualsIgnoringAsciiCase(key, key_)) return true;
    // The first entry of the key decides; one without "=" has no value, so the default applies.
    if (equals != std::string_view::npos) {
      value_ = Unquote(Trim(line.substr(equals + 1)));
    }
    return false;
  }

  const std::optional<std::string>& value() const { return value_; }
  // Each name followed by a NUL.
  const std::string& list() const { return list_; }

 private:
  bool AddName(std::string_view name) {
    // An empty name would end the list early for the caller.
    if (name.empty()) return true;
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldAsciiLower<char>);
    if (seen_.insert(std::move(folded)).second) {
      list_.append(name);
      list_ += '\0';
    }
    // Past the caller's buffer further names cannot change what is returned.
    return list_.size() < list_limit_;
  }

  Want want_;
  std::string_view section_;
  std::string_view key_;
  size_t list_limit_;
  bool in_section_ = false;
  std::optional<std::string> value_;
  std::string list_;
  std::unordered_set<std::string> seen_;
};

// Feeds the file's lines to `scan`. Only regular files are read (a FIFO or device would block or
// never end); one that cannot be opened simply has no lines.
void ScanFile(const char* file_name, ProfileScan& scan) {
  if (file_name == nullptr) return;
  const std::string path = MapDrivePath(file_name);
  if (path.empty()) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }

  auto chunk = std::make_unique<char[]>(kReadChunk);
  std::string line;
  bool first_line = true;
  bool more = true;
  auto finish_line = [&] {
    std::string_view text = line;
    if (first_line && text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    first_line = false;
    // A NUL ends the line's text: names and values must stay C strings.
    text = text.substr(0, text.find('\0'));
    more = scan.Line(text);
    line.clear();
  };
  while (more) {
    const ssize_t got = ::read(fd, chunk.get(), kReadChunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    std::string_view data(chunk.get(), static_cast<size_t>(got));
    while (more && !data.empty()) {
      const size_t end = data.find('\n');
      const std::string_view piece = data.substr(0, end);
      line.append(piece.substr(0, kMaxLine - std::min(kMaxLine, line.size())));
      if (end == std::string_view::npos) break;
      finish_line();
      data.remove_prefix(end + 1);
    }
  }
  if (more && !line.empty()) finish_line();
  ::close(fd);
}

DWORD CopyValue(std::string_view text, char* out, DWORD size) {
  const size_t count = std::min<size_t>(text.size(), size - 1);
  std::memcpy(out, text.data(), count);
  out[count] = '\0';
  return static_cast<DWORD>(count);
}

DWORD CopyList(std::string_view list, char* out, DWORD size) {
  if (list.size() < size) {
    std::memcpy(out, list.data(), list.size());
    out[list.size()] = '\0';
    if (list.empty() && size >= 2) out[1] = '\0';
    return static_cast<DWORD>(list.size());
  }
  if (size < 2) {
    out[0] = '\0';
    return 0;
  }
  std::memcpy(out, list.data(), size - 2);
  out[size - 2] = '\0';
  out[size - 1] = '\0';
  return size - 2;
}

std::optional<std::string> LookUpValue(const char* section, const char* key,
                                       const char* file_name) {
  ProfileScan scan(Want::kValue, section, key, 0);
  ScanFile(file_name, scan);
  return scan.value();
}

}  // namespace

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                               char* returned, DWORD size, const char* file_name) {
  if (returned == nullptr || size == 0) return 0;
  try {
    if (section == nullptr || key == nullptr) {
      ProfileScan scan(section == nullptr ? Want::kSections : Want::kKeys,
                       section == nullptr ? "" : section, "", size);
      ScanFile(file_name, scan);
      return CopyList(scan.list(), returned, size);
    }
    if (const auto value = LookUpValue(section, key, file_name)) {
      return CopyValue(*value, returned, size);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory while reading counts as an unreadable file.
  }
  return CopyValue(TrimRight(default_value == nullptr ? "" : default_value), returned, size);
}

DWORD GetPrivateProfileString(const char* section, const char* key, const char* default_value,
                              char* returned, DWORD size, const char* file_name) {
  return GetPrivateProfileStringA(section, key, default_value, returned, size, file_name);
}

UINT GetPrivateProfileIntA(const char* section, const char* key, INT default_value,
                           const char* file_name) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(default_value);
  std::optional<std::string> value;
  try {
    value = LookUpValue(section, key, file_name);
  } catch (const std::bad_alloc&) {
    value.reset();
  }
  if (!value || value->empty()) return static_cast<UINT>(default_value);

  std::string_view text = *value;
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  // Wraps in 32 bits as Win32 does, so "-1" reads back as 0xFFFFFFFF.
  UINT number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<UINT>(c - '0');
  }
  return negative ? 0u - number : number;
}
