/*
 * Translates file system results into the Win32 terms the file helpers answer in: attribute bits
 * from a stat result and a name, error codes from errno, and checked local paths from caller
 * paths.
 */
#include "util/file_codes.h"

#include <climits>
#include <cerrno>

#include "platform/com/hresult.h"
#include "platform/system/drive_paths.h"

DWORD FileAttributesOf(const struct stat& status, std::string_view name) {
  DWORD attributes = 0;
  if (S_ISDIR(status.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // A link's own mode bits say nothing about writing, so a link is never marked read-only.
  if (!S_ISLNK(status.st_mode) && !(status.st_mode & S_IWUSR)) {
    attributes |= FILE_ATTRIBUTE_READONLY;
  }
  if (!name.empty() && name.front() == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

DWORD Win32ErrorFromErrno(int error, const std::string* local_path) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT: {
      if (local_path != nullptr) {
        // ENOENT is split by probing the parent folder: "a/b/c" probes "a/b", "c" probes "." and
        // "/c" probes "/".
        const size_t slash = local_path->find_last_of('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0             ? "/"
                                                            : local_path->substr(0, slash);
        struct stat status;
        if (stat(folder.c_str(), &status) != 0) return ERROR_PATH_NOT_FOUND;
      }
      return ERROR_FILE_NOT_FOUND;
    }
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// Strictly less, leaving room for the terminating null.
bool FitsPathMax(size_t length) { return length < PATH_MAX; }

DWORD ToLocalPath(std::string_view path, std::string* local) {
  *local = MapDrivePath(path);
  // An empty result is how the drive mapping refuses a path; a lone "/" survives the slash
  // trimming below.
  if (local->empty()) return ERROR_PATH_NOT_FOUND;
  // A trailing slash would make the system resolve a link in the last component, which the
  // walks must never do.
  while (local->size() > 1 && local->back() == '/') local->pop_back();
  if (!FitsPathMax(local->size())) return ERROR_FILENAME_EXCED_RANGE;
  return ERROR_SUCCESS;
}
