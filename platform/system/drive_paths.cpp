/*
 * Maps Windows paths to local ones under a root kept behind a mutex. A path with a drive letter is
 * split on either slash and its components normalised. It is then placed below `<root>/<letter>`.
 * Any other path only has its backslashes turned into slashes.
 */
#include "platform/system/drive_paths.h"
#include "platform/text/ascii_case.h"

#include <mutex>
#include <vector>

namespace {

std::mutex g_root_mutex;
std::string g_root;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void SetDriveRoot(std::string_view root) {
  std::string trimmed(root);
  // "/" stays "/" so that the drive folders become "/c", not "//c".
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  std::lock_guard lock(g_root_mutex);
  g_root = std::move(trimmed);
}

std::string GetDriveRoot() {
  std::lock_guard lock(g_root_mutex);
  return g_root;
}

std::string MapDrivePath(std::string_view windows_path) {
  // A NUL would cut the path short once it reaches the system, so such text is refused.
  if (windows_path.find('\0') != std::string_view::npos) return {};
  const bool has_drive = windows_path.size() >= 2 && IsAsciiLetter(windows_path[0]) &&
                         windows_path[1] == ':';
  // No "." or ".." handling here: "..\x" comes back as "../x".
  if (!has_drive) {
    std::string path(windows_path);
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }

  std::string root = GetDriveRoot();
  if (root.empty()) return {};

  // A drive-relative path ("c:x") has no current directory here; it counts from the drive root.
  std::vector<std::string_view> parts;
  std::string_view rest = windows_path.substr(2);
  while (!rest.empty()) {
    const size_t end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Empty parts come from doubled or trailing slashes, as in "c:\\a\\\\b\\".
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // With root "/data", "c:\a\..\b" gives "/data/c/b", while "c:\.." is refused.
      if (parts.empty()) return {};
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }

  // With root "/", the result is "/c/...", not "//c/...".
  std::string path = root == "/" ? std::string() : std::move(root);
  path += '/';
  path += FoldAsciiLower(windows_path[0]);
  for (std::string_view part : parts) {
    path += '/';
    path += part;
  }
  return path;
}
