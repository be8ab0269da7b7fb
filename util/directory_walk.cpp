#include "util/directory_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "util/path_text.h"

ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

ScopedFd::~ScopedFd() {
  if (fd_ >= 0) ::close(fd_);
}

int ScopedFd::release() { return std::exchange(fd_, -1); }

ScopedFd OpenWalkFolder(int at, const char* name) {
  return ScopedFd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool ReadFolderNames(int folder, std::vector<std::string>* names) {
  names->clear();
  // fdopendir takes over the descriptor it gets, so it gets a copy.
  const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return false;
  DIR* dir = ::fdopendir(copy);
  if (dir == nullptr) {
    const int error = errno;
    ::close(copy);
    errno = error;
    return false;
  }
  ::rewinddir(dir);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) break;
    if (!IsDotEntry(entry->d_name)) names->emplace_back(entry->d_name);
  }
  const int error = errno;
  ::closedir(dir);
  errno = error;
  return error == 0;
}

bool StatEntry(int at, const char* name, struct stat* status) {
  return ::fstatat(at, name, status, AT_SYMLINK_NOFOLLOW) == 0;
}

bool ChangeEntryMode(int at, const char* name, const struct stat& status, mode_t add,
                     mode_t remove) {
  if (S_ISLNK(status.st_mode)) return true;  // links carry no mode of their own
  const mode_t mode = ((status.st_mode & 07777) | add) & ~remove;
  if (mode == (status.st_mode & 07777)) return true;
  // No-follow makes a link that replaced the entry meanwhile fail rather than pass the change on.
  return ::fchmodat(at, name, mode, AT_SYMLINK_NOFOLLOW) == 0;
}
