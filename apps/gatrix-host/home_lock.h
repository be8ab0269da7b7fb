// The lock that makes the commands on one home run one at a time where they could change stored
// data: an flock on HOME/home.lock, exclusive for a command that may write anything in the home,
// shared for one that only reads. main takes it before the command loads anything and holds it
// until the command has written its last file.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

enum class HomeLockKind { kNone, kShared, kExclusive };

// How long a command waits for the lock before it says that it waits.
inline constexpr std::chrono::milliseconds kHomeLockNoticeAfter{3000};

inline constexpr char kHomeLockWaitNotice[] =
    "gatrix-host: waiting for another gatrix-host command on this home...\n";

class HomeLock {
 public:
  HomeLock() = default;
  ~HomeLock();  // lets go of the lock
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

  // Takes the lock of the existing folder `home` as `kind` (not kNone), waiting as long as
  // another command holds it; a wait longer than `notice_after` is told once on `notice`. A
  // link or anything but a regular file in the lock file's place is refused. A home that cannot
  // hold the lock file (read-only to this user) is read without it: false with a message only
  // when `kind` is kExclusive.
  bool Take(const std::string& home, HomeLockKind kind, std::chrono::milliseconds notice_after,
            std::FILE* notice, std::string* error);

  // Makes the lock held `kind`, waiting as Take does. Not atomic: another command may run in
  // between, as flock converts by letting go first.
  bool Change(HomeLockKind kind, std::string* error);

  // Lets go of the lock but keeps the lock file open, so that Change takes it again: for a
  // command that waits on a person midway and must not hold the others up meanwhile.
  void Release();

  // kNone when no lock is held.
  HomeLockKind kind() const { return kind_; }

 private:
  bool Wait(HomeLockKind kind, std::string* error);

  int fd_ = -1;
  HomeLockKind kind_ = HomeLockKind::kNone;
  std::string path_;
  std::chrono::milliseconds notice_after_{};
  std::FILE* notice_ = nullptr;
};
