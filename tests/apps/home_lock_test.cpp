// The home's lock in process: what each kind lets another holder do, the one notice of a long
// wait, and the files the lock refuses to use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "apps/gatrix-host/home_lock.h"
#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"

namespace {

constexpr std::chrono::milliseconds kHomeLockNoNotice{3'600'000};

// What a second holder, on a file description of its own, may take at once beside `lock`.
struct LockProbe {
  bool shared;
  bool exclusive;
};

LockProbe ProbeHomeLock(const std::string& home) {
  const int fd = open((home + "/home.lock").c_str(), O_RDONLY | O_CLOEXEC);
  LockProbe probe{false, false};
  if (fd < 0) return probe;
  probe.exclusive = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (probe.exclusive) flock(fd, LOCK_UN);
  probe.shared = flock(fd, LOCK_SH | LOCK_NB) == 0;
  close(fd);
  return probe;
}

TEST(HomeLockTest, EachKindLetsOthersDoWhatItShould) {
  host_test::HomeFolder home;
  HomeLock lock;
  std::string error;
  ASSERT_TRUE(lock.Take(home.path(), HomeLockKind::kShared, kHomeLockNoNotice, stderr, &error))
      << error;
  EXPECT_EQ(lock.kind(), HomeLockKind::kShared);
  LockProbe probe = ProbeHomeLock(home.path());
  EXPECT_TRUE(probe.shared);
  EXPECT_FALSE(probe.exclusive);

  ASSERT_TRUE(lock.Change(HomeLockKind::kExclusive, &error)) << error;
  probe = ProbeHomeLock(home.path());
  EXPECT_FALSE(probe.shared);
  EXPECT_FALSE(probe.exclusive);

  ASSERT_TRUE(lock.Change(HomeLockKind::kShared, &error)) << error;
  EXPECT_TRUE(ProbeHomeLock(home.path()).shared);

  // Let go while a person is asked, then taken again for the change.
  lock.Release();
  EXPECT_EQ(lock.kind(), HomeLockKind::kNone);
  EXPECT_TRUE(ProbeHomeLock(home.path()).exclusive);
  ASSERT_TRUE(lock.Change(HomeLockKind::kExclusive, &error)) << error;
  EXPECT_FALSE(ProbeHomeLock(home.path()).shared);

  struct stat info {};
  ASSERT_EQ(stat((home.path() + "/home.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A command that waits says so once, and goes on when the holder lets go.
TEST(HomeLockTest, ALongWaitIsToldOnceAndEndsWhenTheHolderLetsGo) {
  host_test::HomeFolder home;
  std::string error;
  auto holder = std::make_unique<HomeLock>();
  ASSERT_TRUE(
      holder->Take(home.path(), HomeLockKind::kExclusive, kHomeLockNoNotice, stderr, &error));

  int notice_pipe[2];
  ASSERT_EQ(pipe(notice_pipe), 0);
  std::FILE* notice = fdopen(notice_pipe[1], "w");
  ASSERT_NE(notice, nullptr);
  HomeLock waiter;
  bool taken = false;
  std::thread waiting([&] {
    taken = waiter.Take(home.path(), HomeLockKind::kShared, std::chrono::milliseconds(0), notice,
                        &error);
  });
  // The notice comes while the holder still holds the lock, so reading it cannot race.
  std::string told;
  char c = 0;
  while (read(notice_pipe[0], &c, 1) == 1) {
    told += c;
    if (c == '\n') break;
  }
  EXPECT_EQ(told, kHomeLockWaitNotice);
  holder.reset();
  waiting.join();
  EXPECT_TRUE(taken) << error;
  EXPECT_EQ(waiter.kind(), HomeLockKind::kShared);
  std::fclose(notice);
  std::string rest;
  while (read(notice_pipe[0], &c, 1) == 1) rest += c;
  close(notice_pipe[0]);
  EXPECT_EQ(rest, "");
}

TEST(HomeLockTest, ALinkOrSpecialFileInItsPlaceIsRefused) {
  host_test::HomeFolder home;
  const std::string lock_path = home.path() + "/home.lock";
  const std::string target = home.path() + "/elsewhere";
  struct Case {
    const char* what;
    bool (*make)(const std::string& path, const std::string& target);
  } cases[] = {
      {"link to a file",
       [](const std::string& path, const std::string& target) {
         host_test::WriteFile(target, "kept");
         return symlink(target.c_str(), path.c_str()) == 0;
       }},
      {"dangling link",
       [](const std::string& path, const std::string& target) {
         return symlink((target + "-missing").c_str(), path.c_str()) == 0;
       }},
      {"FIFO",
       [](const std::string& path, const std::string&) { return mkfifo(path.c_str(), 0600) == 0; }},
      {"folder",
       [](const std::string& path, const std::string&) { return mkdir(path.c_str(), 0700) == 0; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.make(lock_path, target)) << c.what;
    for (HomeLockKind kind : {HomeLockKind::kShared, HomeLockKind::kExclusive}) {
      HomeLock lock;
      std::string error;
      EXPECT_FALSE(lock.Take(home.path(), kind, kHomeLockNoNotice, stderr, &error)) << c.what;
      EXPECT_EQ(error, lock_path +
                           " is a link or not a regular file; only gatrix-host's own lock"
                           " file may be there")
          << c.what;
      EXPECT_EQ(lock.kind(), HomeLockKind::kNone);
    }
    EXPECT_EQ(host_test::ReadFile(target), "kept") << c.what;
    if (unlink(lock_path.c_str()) != 0) rmdir(lock_path.c_str());
  }
  EXPECT_NE(access((target + "-missing").c_str(), F_OK), 0);
}

// A reader in a home it may not write, where no lock file was ever made, reads without one; a
// writer there is refused.
TEST(HomeLockTest, AHomeThatCannotHoldTheLockFileIsOnlyRead) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
  host_test::HomeFolder home;
  ASSERT_EQ(chmod(home.path().c_str(), 0555), 0);
  HomeLock reader;
  std::string error;
  EXPECT_TRUE(reader.Take(home.path(), HomeLockKind::kShared, kHomeLockNoNotice, stderr, &error));
  EXPECT_EQ(reader.kind(), HomeLockKind::kNone);
  HomeLock writer;
  EXPECT_FALSE(
      writer.Take(home.path(), HomeLockKind::kExclusive, kHomeLockNoNotice, stderr, &error));
  EXPECT_EQ(error, "cannot open the lock file " + home.path() + "/home.lock: Permission denied");
  ASSERT_EQ(chmod(home.path().c_str(), 0700), 0);
}

}  // namespace
