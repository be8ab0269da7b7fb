/*
 * Opens, reads, replaces and locks host files with plain POSIX calls. OpenHostFile is the common
 * gate for reads and lock files: it opens without blocking, rejects anything that is not a regular
 * file, and makes writable files mode 0600. ReplaceHostFile goes through "<path>.tmp" and a
 * rename, which is meant to run while a HostFileLock on the same path is held. On each failure,
 * errno is kept across the close that follows it.
 */
#include "platform/system/host_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// close may change errno; callers report the errno of the step that failed.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

HostFileOpen OpenHostFile(const std::string& path, int flags, mode_t mode, int* fd) {
  *fd = -1;
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before the regular-file check
  // can refuse it.
  const int opened = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (opened < 0) {
    // With O_CREAT a missing file would be created, so ENOENT there is a real failure, such as a
    // missing folder.
    if (errno == ENOENT && (flags & O_CREAT) == 0) return HostFileOpen::kMissing;
    // O_NOFOLLOW answers ELOOP for a link in the file's place; a directory opened for writing
    // answers EISDIR. Neither is a file to read or write.
    if ((errno == ELOOP && (flags & O_NOFOLLOW) != 0) || errno == EISDIR) {
      return HostFileOpen::kNotRegular;
    }
    return HostFileOpen::kFailed;
  }
  struct stat info {};
  // The type is checked on the open descriptor, so the file that was checked is the file used.
  if (::fstat(opened, &info) != 0) {
    CloseKeepingErrno(opened);
    return HostFileOpen::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(opened);
    return HostFileOpen::kNotRegular;
  }
  // A file the host writes may hold hashes: whatever mode it was given elsewhere, it becomes
  // private before anything is written into it.
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  // fchmod runs only when the mode differs, so a file that is already 0600 is not touched.
  if (writing && (info.st_mode & 07777) != 0600 && ::fchmod(opened, 0600) != 0) {
    CloseKeepingErrno(opened);
    return HostFileOpen::kFailed;
  }
  *fd = opened;
  return HostFileOpen::kOpened;
}

HostFileRead ReadHostFile(const std::string& path, size_t max_bytes, std::string* bytes) {
  bytes->clear();
  int fd = -1;
  switch (OpenHostFile(path, O_RDONLY | O_NOFOLLOW, 0, &fd)) {
    case HostFileOpen::kOpened:
      break;
    case HostFileOpen::kMissing:
      return HostFileRead::kMissing;
    case HostFileOpen::kNotRegular:
      return HostFileRead::kNotRegular;
    case HostFileOpen::kFailed:
      return HostFileRead::kFailed;
  }
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      CloseKeepingErrno(fd);
      bytes->clear();
      return HostFileRead::kFailed;
    }
    if (got == 0) break;
    // `bytes->size()` never exceeds `max_bytes`, so the subtraction cannot wrap: with max 100, 90
    // held and 20 read, 20 > 10 gives kTooLarge.
    if (static_cast<size_t>(got) > max_bytes - bytes->size()) {
      ::close(fd);
      bytes->clear();
      return HostFileRead::kTooLarge;
    }
    bytes->append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return HostFileRead::kRead;
}

int ReplaceHostFile(const std::string& path, std::string_view bytes) {
  const std::string temporary = path + ".tmp";
  // A stale temporary file must go, because the O_EXCL open below would otherwise fail with
  // EEXIST.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return errno;
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  if (fd < 0) return errno;
  // Whatever the umask says: these files may hold hashes and must not be readable by others.
  bool ok = ::fchmod(fd, 0600) == 0;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing would loop forever, so it is reported as EIO.
    if (put <= 0) {
      if (put == 0) errno = EIO;
      ok = false;
      break;
    }
    done += static_cast<size_t>(put);
  }
  // The data is synced before the rename, so the name never points at a file whose bytes are not
  // yet on disk.
  ok = ok && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  // The rename runs only when every earlier step succeeded.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

HostFileLock::HostFileLock(const std::string& path) {
  int fd = -1;
  if (OpenHostFile(path + ".lock", O_RDWR | O_CREAT | O_NOFOLLOW, 0600, &fd) !=
      HostFileOpen::kOpened) {
    return;
  }
  // flock blocks until the lock is free and is retried when a signal interrupts it; any other
  // error leaves fd_ at -1, which held() reports.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      CloseKeepingErrno(fd);
      return;
    }
  }
  fd_ = fd;
}

HostFileLock::~HostFileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}
