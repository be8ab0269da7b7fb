#include "apps/gatrix-host/home_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/system/host_files.h"

HomeLock::~HomeLock() {
  if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
}

bool HomeLock::Take(const std::string& home, HomeLockKind kind,
                    std::chrono::milliseconds notice_after, std::FILE* notice, std::string* error) {
  path_ = home + "/home.lock";
  notice_after_ = notice_after;
  notice_ = notice;
  int fd = -1;
  HostFileOpen opened = OpenHostFile(path_, O_RDWR | O_CREAT | O_NOFOLLOW, 0600, &fd);
  int reason = errno;
  if (opened == HostFileOpen::kFailed && (reason == EACCES || reason == EROFS)) {
    // flock needs no write access: a lock file that this user may only read still locks.
    opened = OpenHostFile(path_, O_RDONLY | O_NOFOLLOW, 0, &fd);
    if (opened == HostFileOpen::kFailed) reason = errno;
  }
  switch (opened) {
    case HostFileOpen::kOpened:
      break;
    case HostFileOpen::kNotRegular:
      *error = path_ +
               " is a link or not a regular file; only gatrix-host's own lock file may"
               " be there";
      return false;
    case HostFileOpen::kMissing:
    case HostFileOpen::kFailed:
      // A reader in a home where it may neither make nor open the lock file reads without it;
      // SQLite's own locks still keep each read whole.
      if (kind == HomeLockKind::kShared && (reason == EACCES || reason == EROFS)) return true;
      *error = "cannot open the lock file " + path_ + ": " + std::strerror(reason);
      return false;
  }
  fd_ = fd;
  return Wait(kind, error);
}

bool HomeLock::Change(HomeLockKind kind, std::string* error) {
  if (fd_ < 0 || kind == kind_) return true;
  return Wait(kind, error);
}

void HomeLock::Release() {
  if (fd_ < 0 || kind_ == HomeLockKind::kNone) return;
  ::flock(fd_, LOCK_UN);
  kind_ = HomeLockKind::kNone;
}

bool HomeLock::Wait(HomeLockKind kind, std::string* error) {
  const int operation = kind == HomeLockKind::kExclusive ? LOCK_EX : LOCK_SH;
  int result = ::flock(fd_, operation | LOCK_NB);
  if (result != 0 && errno == EWOULDBLOCK) {
    // The waiting itself blocks in flock; a second thread tells the person once the wait
    // has lasted, and says nothing when the lock came sooner.
    std::mutex mutex;
    std::condition_variable done_changed;
    bool done = false;
    std::thread notice([&] {
      std::unique_lock<std::mutex> lock(mutex);
      if (!done_changed.wait_for(lock, notice_after_, [&] { return done; })) {
        std::fputs(kHomeLockWaitNotice, notice_);
        std::fflush(notice_);
      }
    });
    while ((result = ::flock(fd_, operation)) != 0 && errno == EINTR) {
    }
    const int reason = errno;
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    done_changed.notify_one();
    notice.join();
    errno = reason;
  }
  if (result != 0) {
    *error = "cannot lock " + path_ + ": " + std::strerror(errno);
    // flock may have let go of the lock held before.
    ::close(fd_);
    fd_ = -1;
    kind_ = HomeLockKind::kNone;
    return false;
  }
  kind_ = kind;
  return true;
}
