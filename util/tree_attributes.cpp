#include "util/tree_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/com/hresult.h"
#include "util/directory_walk.h"
#include "util/file_codes.h"

namespace {

enum class TreeJob { kRemove, kSetReadOnly, kClearReadOnly };

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

class TreeWalk {
 public:
  TreeWalk(TreeJob job, std::string* failing_path) : job_(job), failing_path_(failing_path) {}

  // The entry `name` in the folder `at`; `text` is the caller's path of it.
  DWORD Visit(int at, const std::string& name, const std::string& text, size_t local_length) {
    struct stat status;
    if (!StatEntry(at, name.c_str(), &status)) {
      if (errno == ENOENT || errno == ENOTDIR) return ERROR_SUCCESS;
      return Fail(Win32ErrorFromErrno(errno), text);
    }
    // Only a folder needs its write bit to be emptied; a file that stays read-only for
    // someone else's ownership can still be removed, so this may fail without harm.
    if (job_ == TreeJob::kRemove) ChangeEntryMode(at, name.c_str(), status, S_IWUSR, 0);
    if (S_ISDIR(status.st_mode)) {
      if (const DWORD error = VisitFolder(at, name, text, local_length); error != ERROR_SUCCESS) {
        return error;
      }
      if (job_ == TreeJob::kRemove && ::unlinkat(at, name.c_str(), AT_REMOVEDIR) != 0) {
        return Fail(Win32ErrorFromErrno(errno), text);
      }
      return ERROR_SUCCESS;
    }
    bool done = true;
    switch (job_) {
      case TreeJob::kRemove:
        done = ::unlinkat(at, name.c_str(), 0) == 0;
        break;
      case TreeJob::kSetReadOnly:
        done = ChangeEntryMode(at, name.c_str(), status, 0, kWriteBits);
        break;
      case TreeJob::kClearReadOnly:
        done = ChangeEntryMode(at, name.c_str(), status, S_IWUSR, 0);
        break;
    }
    return done ? ERROR_SUCCESS : Fail(Win32ErrorFromErrno(errno), text);
  }

 private:
  DWORD VisitFolder(int at, const std::string& name, const std::string& text,
                    size_t local_length) {
    const ScopedFd folder = OpenWalkFolder(at, name.c_str());
    if (!folder.valid()) return Fail(Win32ErrorFromErrno(errno), text);
    std::vector<std::string> names;
    if (!ReadFolderNames(folder.get(), &names)) return Fail(Win32ErrorFromErrno(errno), text);
    for (const std::string& child : names) {
      const size_t child_length = local_length + 1 + child.size();
      const std::string child_text = text + "\\" + child;
      if (!FitsPathMax(child_length)) return Fail(ERROR_FILENAME_EXCED_RANGE, child_text);
      if (const DWORD error = Visit(folder.get(), child, child_text, child_length);
          error != ERROR_SUCCESS) {
        return error;
      }
    }
    return ERROR_SUCCESS;
  }

  // The deepest failure names the path; the callers it returns through only pass its code on.
  DWORD Fail(DWORD error, const std::string& text) {
    if (failing_path_ != nullptr) *failing_path_ = text;
    failing_path_ = nullptr;
    return error;
  }

  TreeJob job_;
  std::string* failing_path_;
};

DWORD WalkTree(std::string_view path, TreeJob job, std::string* failing_path) {
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  const std::string text(path);
  std::string local;
  const DWORD refused = ToLocalPath(path, &local);
  if (refused == ERROR_PATH_NOT_FOUND) return ERROR_SUCCESS;  // nothing there
  if (refused != ERROR_SUCCESS) {
    if (failing_path != nullptr) *failing_path = text;
    return refused;
  }
  TreeWalk walk(job, failing_path);
  // The first entry is looked up by its whole path; AT_FDCWD is never used with a relative
  // name other than that, so the current directory only matters to relative paths the caller
  // gave.
  return walk.Visit(AT_FDCWD, local, text, local.size());
}

}  // namespace

DWORD RemoveTree(std::string_view path, std::string* failing_path) {
  return WalkTree(path, TreeJob::kRemove, failing_path);
}

DWORD SetTreeReadOnly(std::string_view path, bool set, std::string* failing_path) {
  return WalkTree(path, set ? TreeJob::kSetReadOnly : TreeJob::kClearReadOnly, failing_path);
}
