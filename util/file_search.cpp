/*
 * Lists the entries that a folder text and a mask select. FindFiles splits the caller's text into
 * a folder and a name pattern, maps the folder to a local path and opens it. SearchFolder then
 * takes each matching name, and TakeEntry stats it and lists it by the flags. When the search is
 * recursive, TakeEntry opens the entry relative to its parent's descriptor and searches it in
 * turn. Listed paths grow from the caller's text with backslashes, while a local length travels
 * alongside so every joined path is checked against PATH_MAX.
 */
#include "util/file_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/com/hresult.h"
#include "util/directory_walk.h"
#include "util/file_codes.h"
#include "util/path_text.h"

namespace {

// The fixed parts of one search, shared by every level of the recursion.
struct Search {
  std::vector<std::string>* list;
  std::string mask;
  DWORD flags;
  DWORD attribute_mask;
};

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string::npos; }

bool Matches(const Search& search, const std::string& name, DWORD attributes) {
  return NameMatchesMask(name, search.mask, false) &&
         (search.attribute_mask == 0 || (attributes & search.attribute_mask) != 0);
}

DWORD SearchFolder(const Search& search, int folder, const std::string& prefix,
                   size_t local_length, std::string_view pattern);

// One entry the search found in `folder`, listed as `listed`.
DWORD TakeEntry(const Search& search, int folder, const std::string& listed,
                const std::string& name, size_t local_length) {
  struct stat status;
  if (!StatEntry(folder, name.c_str(), &status)) {
    // An entry removed between the folder read and the stat is skipped, not a failure.
    return errno == ENOENT ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
  }
  const DWORD attributes = FileAttributesOf(status, name);
  if (!S_ISDIR(status.st_mode)) {
    if (Matches(search, name, attributes)) search.list->push_back(listed);
    return ERROR_SUCCESS;
  }
  if ((search.flags & kFindAllFolders) ||
      (!(search.flags & kFindNoFolders) && Matches(search, name, attributes))) {
    search.list->push_back(listed);
  }
  if (!(search.flags & kFindRecursive)) return ERROR_SUCCESS;
  const ScopedFd child = OpenWalkFolder(folder, name.c_str());
  // A folder removed, or replaced by something that is not a folder, since the stat is skipped.
  if (!child.valid()) {
    return errno == ENOENT || errno == ENOTDIR ? ERROR_SUCCESS : Win32ErrorFromErrno(errno);
  }
  const std::string_view pattern =
      (search.flags & kFindInFolder) ? std::string_view(search.mask) : std::string_view("*.*");
  return SearchFolder(search, child.get(), listed + "\\", local_length, pattern);
}

// The entries of `folder` that `pattern` names: those matching it when it has wildcards, else
// the one entry of that name.
DWORD SearchFolder(const Search& search, int folder, const std::string& prefix,
                   size_t local_length, std::string_view pattern) {
  // Each joined name adds a separator and its own length to the local path; the first one that
  // does not fit ends the whole search.
  const auto take = [&](const std::string& name) -> DWORD {
    const size_t length = local_length + 1 + name.size();
    if (!FitsPathMax(length)) return ERROR_FILENAME_EXCED_RANGE;
    return TakeEntry(search, folder, prefix + name, name, length);
  };
  if (!HasWildcard(pattern)) {
    if (IsDotEntry(pattern)) return ERROR_SUCCESS;
    return take(std::string(pattern));
  }
  std::vector<std::string> names;
  if (!ReadFolderNames(folder, &names)) return Win32ErrorFromErrno(errno);
  for (const std::string& name : names) {
    if (!NameMatchesMask(name, pattern, false)) continue;
    // The first failure stops the walk; entries listed before it stay in the list.
    if (const DWORD error = take(name); error != ERROR_SUCCESS) return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace

DWORD FindFiles(std::vector<std::string>* list, std::string_view folder, std::string_view mask,
                DWORD flags, DWORD attribute_mask) {
  while (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  const Search search{list, std::string(mask), flags, attribute_mask};
  // The search is a folder to read (`folder_text`, a path that still ends in its separator)
  // and a pattern of names in it; a listed entry is that text followed by the entry's name.
  std::string folder_text;
  std::string pattern;
  if (flags & (kFindInFolder | kFindRecursive)) {
    folder_text = std::string(folder) + "\\";
    pattern = (flags & kFindInFolder) ? std::string(mask) : "*.*";
  } else {
    size_t cut = folder.find_last_of("\\/");
    // A drive prefix with no separator splits after the colon: "C:*.txt" searches "C:" for
    // "*.txt", while "dir\a*.log" searches "dir\" for "a*.log".
    if (cut == std::string_view::npos && folder.size() >= 2 && folder[1] == ':') cut = 1;
    const size_t name_start = cut == std::string_view::npos ? 0 : cut + 1;
    folder_text = folder.substr(0, name_start);
    pattern = folder.substr(name_start);
  }
  // With no folder part the search starts in the current directory.
  std::string local = ".";
  if (!folder_text.empty()) {
    if (const DWORD refused = ToLocalPath(folder_text, &local); refused != ERROR_SUCCESS) {
      // A path the drive mapping refuses finds nothing rather than failing.
      return refused == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : refused;
    }
  }
  const ScopedFd opened = OpenWalkFolder(AT_FDCWD, local.c_str());
  if (!opened.valid()) {
    // A link in the folder's place is not entered, so the search finds nothing there.
    if (errno == ELOOP) return ERROR_SUCCESS;
    const DWORD error = Win32ErrorFromErrno(errno, &local);
    // A missing folder, or a missing parent of it, is an empty result too.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ERROR_SUCCESS : error;
  }
  return SearchFolder(search, opened.get(), folder_text, local.size(), pattern);
}
