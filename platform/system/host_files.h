// Files that a host keeps beside its data (the registry file, the accounts file, the store):
// opened without ever blocking and only when they are regular files, so a FIFO or device in a
// file's place is refused before anything reads from it; private to their owner once opened for
// writing; replaced through a temporary file that neither a stale one from a crash nor a link in
// its place can take over; and locked among processes through a lock file of their own.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

enum class HostFileOpen {
  kOpened,
  kMissing,     // no such file (only without O_CREAT)
  kNotRegular,  // a FIFO, device, directory or socket; with O_NOFOLLOW also a symbolic link
  kFailed,      // errno says why
};

// Opens `path` with `flags` (access mode, O_CREAT, O_NOFOLLOW...) plus O_NONBLOCK and O_CLOEXEC,
// then checks that it is a regular file; `*fd` is -1 unless kOpened. Opened for writing, the
// file is made mode 0600 (kFailed when it cannot be); a read-only open leaves its mode.
HostFileOpen OpenHostFile(const std::string& path, int flags, mode_t mode, int* fd);

enum class HostFileRead { kRead, kMissing, kNotRegular, kTooLarge, kFailed };

// Reads the whole regular file at `path`, never following a symbolic link in its place and
// never taking more than `max_bytes`.
HostFileRead ReadHostFile(const std::string& path, size_t max_bytes, std::string* bytes);

// Writes `bytes` to "<path>.tmp" (mode 0600), syncs it and renames it over `path`. The caller
// holds the file's lock, so a temporary file already there is a stale one from a crash: it is
// removed first, and the new one is created with O_EXCL | O_NOFOLLOW. Answers 0 or the errno
// of the failed step; nothing of a failed attempt stays behind.
int ReplaceHostFile(const std::string& path, std::string_view bytes);

// Holds an exclusive flock on "<path>.lock" for as long as it lives. The lock has a file of its
// own because `path` is replaced by renaming, which would drop a lock held on it.
class HostFileLock {
 public:
  explicit HostFileLock(const std::string& path);
  ~HostFileLock();
  HostFileLock(const HostFileLock&) = delete;
  HostFileLock& operator=(const HostFileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
