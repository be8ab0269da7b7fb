/*
 * Deletes and copies folder trees through folder descriptors. Each folder is opened as a
 * WalkFolder, and every entry in it is reached relative to that descriptor with the *at calls, so
 * the walk never depends on the current directory. DeleteTree and CopyTree convert the caller's
 * path with ToLocalPath, open the top folder and hand it to EmptyFolder or CopyFolder. Those
 * recurse by building a child WalkFolder for each sub-folder. Only the top-level call gets the
 * owner window; deeper calls pass null, so their boxes have no owner.
 */
#include "util/tree_copy_delete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/mfc/file_exception.h"
#include "platform/ui/message_box.h"
#include "util/directory_paths.h"
#include "util/directory_walk.h"
#include "util/file_codes.h"

namespace {

// A folder of a walk: its descriptor, the caller's text for it (for messages) and the length
// its local path has (for the PATH_MAX limit).
struct WalkFolder {
  ScopedFd fd;
  std::string text;
  // Kept as a sum rather than a string: a child's value is its parent's plus one separator plus
  // the name's length. For example, a five-byte name under a ten-byte path gives 10 + 1 + 5 = 16,
  // which FitsPathMax checks.
  size_t local_length;
};

// Builds the caller's form of a path with a backslash. It is used only for message texts and
// exceptions, never to open anything.
std::string Join(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

// 1 when emptied, 0 on a failure (its box already shown when it was a file).
int EmptyFolder(const WalkFolder& folder, HWND owner) {
  std::vector<std::string> names;
  // All names are read before any entry is removed, so the removals cannot disturb the listing
  // being read.
  if (!ReadFolderNames(folder.fd.get(), &names)) return 0;
  for (const std::string& name : names) {
    const std::string full = Join(folder.text, name);
    struct stat status;
    if (!StatEntry(folder.fd.get(), name.c_str(), &status)) {
      if (errno == ENOENT) continue;  // gone meanwhile
      return 0;
    }
    // Every entry, folder or file, first gets its owner write bit. A folder needs it before its
    // own entries can be removed. The result is ignored; a real failure shows up in the unlink
    // that follows.
    ChangeEntryMode(folder.fd.get(), name.c_str(), status, S_IWUSR, 0);
    if (S_ISDIR(status.st_mode)) {
      const size_t local_length = folder.local_length + 1 + name.size();
      // A path that would grow too long ends the walk with 0 and shows no box.
      if (!FitsPathMax(local_length)) return 0;
      WalkFolder child{OpenWalkFolder(folder.fd.get(), name.c_str()), full, local_length};
      if (!child.fd.valid() && errno == ENOENT) continue;  // gone meanwhile
      // A failing child returns 0 without a box at this level. A file failure deeper down has
      // already shown its box, with a null owner.
      if (!child.fd.valid() || EmptyFolder(child, nullptr) == 0) return 0;
      ::unlinkat(folder.fd.get(), name.c_str(), AT_REMOVEDIR);
      continue;
    }
    // A file that is already gone counts as deleted. Any other failure shows the box on this
    // level's owner and stops the whole walk.
    if (::unlinkat(folder.fd.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
      MessageBox(owner, "Could not delete " + full, "File Error", MB_OK | MB_ICONERROR);
      return 0;
    }
  }
  return 1;
}

// Copies one regular file (or link) entry. False with errno set.
bool CopyEntry(int source_folder, const char* name, const struct stat& status,
               int target_folder) {
  // A link is copied as a link: its text is read and recreated, and it is never followed.
  if (S_ISLNK(status.st_mode)) {
    // Room for the size lstat reported plus two bytes, so a reply that fills all but the last byte
    // shows the link grew since the stat. For example, st_size 10 gives 12 bytes, and a length of
    // 11 or more is refused with EAGAIN.
    std::vector<char> link(static_cast<size_t>(status.st_size) + 2);
    const ssize_t length = ::readlinkat(source_folder, name, link.data(), link.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) >= link.size() - 1) {  // changed meanwhile
      errno = EAGAIN;
      return false;
    }
    link[static_cast<size_t>(length)] = '\0';
    struct stat existing;
    // An existing non-folder entry of that name in the target is removed first, because symlinkat
    // does not replace one. An existing folder is left, so symlinkat then fails.
    if (StatEntry(target_folder, name, &existing) && !S_ISDIR(existing.st_mode)) {
      ::unlinkat(target_folder, name, 0);
    }
    return ::symlinkat(link.data(), target_folder, name) == 0;
  }
  if (!S_ISREG(status.st_mode)) {
    errno = EINVAL;  // devices, pipes and sockets have no contents to copy
    return false;
  }
  // O_NOFOLLOW refuses a link swapped in since the stat, and O_NONBLOCK keeps a FIFO swapped in
  // from blocking the open. The fstat below checks the opened descriptor's type again.
  ScopedFd in(::openat(source_folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!in.valid()) return false;
  struct stat opened;
  if (::fstat(in.get(), &opened) != 0) return false;
  if (!S_ISREG(opened.st_mode)) {
    errno = EINVAL;
    return false;
  }
  // Takes the source's permission bits plus owner write; for example, 0444 becomes 0644, so a
  // later copy can overwrite this one.
  const mode_t mode = (opened.st_mode & 07777) | S_IWUSR;
  ScopedFd out(::openat(target_folder, name,
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!out.valid()) return false;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
    // An interrupted read or write is retried. A short write continues from the byte where it
    // stopped.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out.get(), buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
  }
  if (::fchmod(out.get(), mode) != 0) return false;  // an existing target keeps its mode else
  // Access and modification times come from the opened source. A failure to set them does not fail
  // the copy.
  const struct timespec times[2] = {opened.st_atim, opened.st_mtim};
  ::futimens(out.get(), times);
  // Close is checked because a write error can surface only at close. release takes the descriptor
  // out of the ScopedFd before it is closed here.
  return ::close(out.release()) == 0;
}

// Copies the entries of `source` into `target`. Sub-folders are made with mkdirat inside the
// target's descriptor, so a link planted in the target tree is never written through.
int CopyFolder(const WalkFolder& source, const WalkFolder& target, HWND owner) {
  std::vector<std::string> names;
  if (!ReadFolderNames(source.fd.get(), &names)) return 0;
  for (const std::string& name : names) {
    struct stat status;
    if (!StatEntry(source.fd.get(), name.c_str(), &status)) {
      if (errno == ENOENT) continue;
      return 0;
    }
    const std::string source_path = Join(source.text, name);
    const std::string target_path = Join(target.text, name);
    const size_t target_length = target.local_length + 1 + name.size();
    if (S_ISDIR(status.st_mode)) {
      const size_t source_length = source.local_length + 1 + name.size();
      // A source path that is too long returns 0 with no box. A target path that is too long, or a
      // target folder that cannot be made, throws FileException instead.
      if (!FitsPathMax(source_length)) return 0;
      if (!FitsPathMax(target_length) ||
          (::mkdirat(target.fd.get(), name.c_str(), 0777) != 0 && errno != EEXIST)) {
        throw FileException(FileException::kBadPath, -1, target_path);
      }
      // An existing target folder (EEXIST) is reused, so copying into a tree that is already there
      // merges into it.
      WalkFolder child{OpenWalkFolder(source.fd.get(), name.c_str()), source_path,
                       source_length};
      WalkFolder child_target{OpenWalkFolder(target.fd.get(), name.c_str()), target_path,
                              target_length};
      // A target folder that cannot be opened throws. A source folder that cannot be opened only
      // returns 0.
      if (!child_target.fd.valid()) {
        throw FileException(FileException::kBadPath, -1, target_path);
      }
      if (!child.fd.valid() || CopyFolder(child, child_target, nullptr) == 0) return 0;
      continue;
    }
    // A file failure, including a target path that is too long, shows the box naming both paths.
    if (!FitsPathMax(target_length) ||
        !CopyEntry(source.fd.get(), name.c_str(), status, target.fd.get())) {
      MessageBox(owner, "Could not copy '" + source_path + "' to '" + target_path + "'",
                 "File Error", MB_OK | MB_ICONERROR);
      return 0;
    }
  }
  return 1;
}

}  // namespace

int DeleteTree(std::string_view path, bool remove_folder, HWND owner) {
  std::string local;
  const DWORD refused = ToLocalPath(path, &local);
  // A path that ToLocalPath finds nothing at counts as done. Any other refusal gives 0.
  if (refused == ERROR_PATH_NOT_FOUND) return 1;
  if (refused != ERROR_SUCCESS) return 0;
  struct stat status;
  // lstat finding nothing (ENOENT or ENOTDIR) also counts as done. Any other stat failure gives 0.
  if (::lstat(local.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR ? 1 : 0;
  WalkFolder folder{OpenWalkFolder(AT_FDCWD, local.c_str()), std::string(path), local.size()};
  if (!folder.fd.valid() || EmptyFolder(folder, owner) == 0) return 0;
  // The top folder's removal is not checked; the answer is 1 once the folder was emptied.
  if (remove_folder) ::rmdir(local.c_str());
  return 1;
}

int CopyTree(std::string_view source, std::string_view target, HWND owner) {
  CreateDirectoryPath(target);
  std::string local_target;
  // Starts with no descriptor and a local length of 0. Both are set only when ToLocalPath accepts
  // the target.
  WalkFolder target_folder{ScopedFd(), std::string(target), 0};
  if (ToLocalPath(target, &local_target) == ERROR_SUCCESS) {
    // The target is the caller's choice: a link naming it is followed, unlike links inside it.
    target_folder.fd = ScopedFd(::open(local_target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    target_folder.local_length = local_target.size();
  }
  std::string local;
  // A source that is refused or cannot be opened gives 0 without a box.
  if (ToLocalPath(source, &local) != ERROR_SUCCESS) return 0;
  WalkFolder folder{OpenWalkFolder(AT_FDCWD, local.c_str()), std::string(source), local.size()};
  if (!folder.fd.valid()) return 0;
  return CopyFolder(folder, target_folder, owner);
}
