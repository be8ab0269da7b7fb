/*
 * Answers path questions and makes folder chains by turning each caller path into a local one with
 * ToLocalPath and calling stat, lstat or mkdir on it. PathExists and IsDirectory are the look-ups
 * the two creators use to find where the missing part of a chain begins. Both creators gather the
 * chain from the path upward, then create it from the top down, because a folder can only be made
 * inside an existing parent.
 */
#include "util/directory_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/mfc/file_exception.h"
#include "util/debug_trace.h"
#include "util/file_codes.h"
#include "util/path_text.h"

namespace {

// lstat of a caller's path: 0 with the status, or the Win32 code.
DWORD LookUp(std::string_view path, struct stat* status) {
  std::string local;
  if (const DWORD refused = ToLocalPath(path, &local); refused != ERROR_SUCCESS) return refused;
  // lstat, so a link is reported as itself; the errno becomes the Win32 code that PathExists
  // compares with the not-found codes.
  if (::lstat(local.c_str(), status) != 0) return Win32ErrorFromErrno(errno, &local);
  return ERROR_SUCCESS;
}

bool MakeFolder(std::string_view path) {
  std::string local;
  if (ToLocalPath(path, &local) != ERROR_SUCCESS) return false;
  // The 0777 mode is narrowed further by the process umask.
  return ::mkdir(local.c_str(), 0777) == 0;
}

std::string_view CutTrailingBackslashes(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

}  // namespace

bool IsDirectory(std::string_view path) {
  std::string local;
  if (ToLocalPath(path, &local) != ERROR_SUCCESS) return false;
  struct stat status;
  return ::stat(local.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool PathExists(std::string_view path, DWORD* attributes) {
  // A path with trailing backslashes is looked up without them, and the attributes are worked out
  // from the name after the last separator of either kind.
  path = CutTrailingBackslashes(path);
  struct stat status;
  const DWORD error = LookUp(path, &status);
  if (error == ERROR_SUCCESS) {
    if (attributes != nullptr) {
      const size_t last = path.find_last_of("\\/");
      *attributes =
          FileAttributesOf(status, last == std::string_view::npos ? path : path.substr(last + 1));
    }
    return true;
  }
  // A missing file or folder leaves the caller's attributes as they were; any other failure marks
  // them invalid.
  if (attributes != nullptr && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    *attributes = INVALID_FILE_ATTRIBUTES;
  }
  return false;
}

BOOL CreateDirectoryTree(std::string_view path) {
  // The chain of missing folders, the path first, each the folder part of the one before.
  std::vector<std::string> chain{std::string(path)};
  for (;;) {
    std::string folder, name;
    SplitPath(chain.back(), &folder, &name);
    if (folder.empty() || PathExists(folder, nullptr)) break;
    chain.push_back(std::move(folder));
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    std::string folder, name;
    SplitPath(*it, &folder, &name);
    // Entries with an empty name part, and those already present, are passed over rather than
    // made.
    if (name.empty() || PathExists(*it, nullptr)) continue;
    if (!MakeFolder(*it)) return FALSE;
  }
  return TRUE;
}

void CreateDirectoryPath(std::string_view path) {
  // The folders to make, the path first, each the parent of the one before.
  std::vector<std::string> chain;
  std::string current(path);
  for (;;) {
    if (!current.empty() && current.back() == '\\') current.pop_back();
    if (!FitsPathMax(current.size())) {
      throw FileException(FileException::kBadPath, -1, std::string(path));
    }
    std::string stripped = current;
    // The quotes are stripped from a copy, so current keeps its text for the look-ups below.
    if (current.size() <= 2 || std::string_view(StripQuotes(stripped.data())).size() <= 2) break;
    if (IsDirectory(current)) break;
    std::string parent = ParentPath(current);
    // ParentPath giving back its own input marks the top, which ends the walk once that folder is
    // queued.
    const bool has_parent = parent != current;
    chain.push_back(std::move(current));
    if (!has_parent) break;
    current = std::move(parent);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // A failed mkdir is tried once more before the throw.
    if (MakeFolder(*it) || MakeFolder(*it)) continue;
    throw FileException(FileException::kBadPath, -1, *it);
  }
}

DWORD GetShortPath(std::string* path) {
  struct stat status;
  const DWORD error = LookUp(*path, &status);
  if (error != ERROR_SUCCESS) {
    Trace("[QornLib - GetShortPath] - GetShortPathName failed for '%s'. Error: %lu",
          path->c_str(), static_cast<unsigned long>(error));
  }
  return error;
}
