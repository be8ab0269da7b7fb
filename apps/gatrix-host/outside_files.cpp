/*
 * Reads and writes files outside the store. A read checks the name without following links,
 * accepts only a regular file, and opens it non-blocking with O_NOFOLLOW. It then compares the
 * device and inode of what it opened with what it checked, and tests the size; the reads re-check
 * the limit as data arrives. A write opens the target's folder and allows only an absent name or a
 * regular file to be replaced. It writes and syncs a fresh hidden file beside the target, renames
 * that file over it, and syncs the folder.
 */
#include "apps/gatrix-host/outside_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "apps/gatrix-host/record_text.h"

namespace {

// Called straight after the failing call, so errno still holds that call's reason.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// write may take fewer bytes than asked, so the loop resumes where it stopped and retries an
// interrupted call; a return of 0 fails instead of spinning, and an empty vector succeeds at once.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The folder part of a path ("." for none) and the name in it.
void SplitPath(const std::string& path, std::string* dir, std::string* name) {
  // Examples: "out.bin" gives "." and "out.bin"; "/x" gives "/" and "x"; "dir/" gives "dir" and an
  // empty name, which WriteOutsideFile refuses.
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    *dir = ".";
    *name = path;
  } else {
    *dir = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

}  // namespace

bool OpenLimitedFile(int dir_fd, const char* name, const FileLimit& limit, int* fd,
                     std::string* error) {
  // Looked at before it is opened: opening a device or FIFO can itself do something, and a link
  // would read whatever file its maker chose.
  struct stat st = {};
  if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    *error = SystemError(std::string("cannot open ") + name);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = std::string(name) +
             (S_ISLNK(st.st_mode) ? " is a symbolic link, not a regular file"
                                  : " is not a regular file");
    return false;
  }
  // Non-blocking and never through a link, so that whatever replaced the file since it was
  // looked at is refused instead of read or waited on.
  *fd = openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  struct stat opened = {};
  if (*fd < 0 || fstat(*fd, &opened) != 0) {
    *error = SystemError(std::string("cannot open ") + name);
    return false;
  }
  // Both device and inode must match the fstatat result, since an inode number is unique only
  // within one file system.
  if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
    *error = std::string(name) + " was replaced while it was opened";
    return false;
  }
  // Measured on the opened descriptor, so the limit concerns the file actually opened; a file of
  // exactly limit.bytes passes.
  if (static_cast<uint64_t>(opened.st_size) > limit.bytes) {
    *error = std::string("refused: ") + name + " holds " + std::to_string(opened.st_size) +
             " bytes, more than " + limit.more_than + " (" + std::to_string(limit.bytes) +
             " bytes)";
    return false;
  }
  return true;
}

bool ReadLimitedFile(int fd, const char* name, const FileLimit& limit,
                     std::vector<uint8_t>* bytes, std::string* error) {
  // The size is only a first guess: the file may grow while it is read, never past the limit.
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = SystemError(std::string("cannot read ") + name);
      return false;
    }
    if (n == 0) return true;
    // Checked before appending, so `bytes` never exceeds the limit: with a limit of 100 and 90
    // bytes held, a further 20-byte chunk is refused.
    if (bytes->size() + static_cast<size_t>(n) > limit.bytes) {
      *error = std::string("refused: ") + name + " grew past " + limit.grew_past + " (" +
               std::to_string(limit.bytes) + " bytes) while it was read";
      return false;
    }
    bytes->insert(bytes->end(), buffer, buffer + n);
  }
}

bool ReadOutsideFile(const std::string& path, const FileLimit& limit,
                     std::vector<uint8_t>* bytes, std::string* error) {
  int fd = -1;
  const bool ok = OpenLimitedFile(AT_FDCWD, path.c_str(), limit, &fd, error) &&
                  ReadLimitedFile(fd, path.c_str(), limit, bytes, error);
  // fd stays -1 when no descriptor was opened; otherwise it is closed whether the read succeeded
  // or not.
  if (fd >= 0) close(fd);
  return ok;
}

bool MayReplaceFile(int dir_fd, const char* name, std::string* error) {
  struct stat st = {};
  if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    // An absent name may be replaced: the rename then creates it.
    if (errno == ENOENT) return true;
    *error = SystemError(std::string("cannot inspect ") + name);
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  *error = std::string(name) + " is not a regular file; it was left as it is";
  return false;
}

bool WriteTemporaryFile(int dir_fd, const char* name, const std::vector<uint8_t>& bytes,
                        std::string* temporary, std::string* error) {
  std::random_device random;
  int fd = -1;
  // Names take the form "." + name + "." + eight hex digits + ".export"; EEXIST draws a new
  // suffix, up to 100 tries, while any other error stops at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    const std::string candidate = "." + std::string(name) + suffix + ".export";
    fd = openat(dir_fd, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                0600);
    if (fd >= 0) *temporary = candidate;
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *error = SystemError(std::string("cannot create a temporary file for ") + name);
    return false;
  }
  // The data is on disk before the rename makes it visible under the target's name; a failing
  // close after a good write also fails the call.
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *error = SystemError(std::string("cannot write ") + name);
  if (close(fd) != 0 && ok) {
    *error = SystemError(std::string("cannot write ") + name);
    ok = false;
  }
  return ok;
}

bool WriteOutsideFile(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string* error) {
  std::string dir, name;
  SplitPath(path, &dir, &name);
  if (name.empty() || name == "." || name == "..") {
    *error = EscapeField(path) + " names no file";
    return false;
  }
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    *error = SystemError("cannot open " + EscapeField(dir));
    return false;
  }
  std::string temporary;
  bool ok = MayReplaceFile(dir_fd, name.c_str(), error) &&
            WriteTemporaryFile(dir_fd, name.c_str(), bytes, &temporary, error);
  // renameat swaps the target in one step, so a reader finds either the old file or the whole new
  // one.
  if (ok && renameat(dir_fd, temporary.c_str(), dir_fd, name.c_str()) != 0) {
    *error = SystemError("cannot put " + EscapeField(path) + " in place");
    ok = false;
  }
  if (ok) {
    // After a successful rename the temporary name no longer exists, so it is cleared and not
    // unlinked below.
    temporary.clear();
    // Syncing the folder puts the rename itself on disk.
    if (fsync(dir_fd) != 0) {
      *error = SystemError("cannot write the folder");
      ok = false;
    }
  }
  // A name remains only when the temporary file was created but its write, sync, close or rename
  // failed; it is removed so nothing stray is left.
  if (!temporary.empty()) unlinkat(dir_fd, temporary.c_str(), 0);
  close(dir_fd);
  return ok;
}
