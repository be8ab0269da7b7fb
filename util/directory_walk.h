// What the tree walks of the utility library share: folders opened relative to the folder that
// holds them and never through a symbolic link, so a walk stays inside the tree it was given
// even while others change it, and never needs the process's current directory.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

// A file descriptor that closes itself; -1 when nothing is open.
class ScopedFd {
 public:
  ScopedFd() = default;
  explicit ScopedFd(int fd) : fd_(fd) {}
  ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
  ScopedFd& operator=(ScopedFd&& other) noexcept;
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

// Opens the folder `name` inside the folder `at` (AT_FDCWD with a path for the first one). A
// symbolic link in the last component is refused (ELOOP or ENOTDIR in errno), not followed.
ScopedFd OpenWalkFolder(int at, const char* name);
// The names in an open folder without "." and "..", all read before the caller changes anything.
// False with errno set when the folder cannot be read.
bool ReadFolderNames(int folder, std::vector<std::string>* names);
// lstat of `name` inside `at`. False with errno set.
bool StatEntry(int at, const char* name, struct stat* status);
// Adds or removes mode bits of an entry, never of a link's target. False with errno set.
bool ChangeEntryMode(int at, const char* name, const struct stat& status, mode_t add,
                     mode_t remove);
