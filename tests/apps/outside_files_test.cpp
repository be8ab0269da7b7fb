// The one reader of files named on the command line (import's stream files, an imported project
// group list): a link, FIFO or device under the name is refused before it is opened, since the
// open alone may act (a device, a FIFO's writer let go) and a link reads a file its maker chose.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "apps/gatrix-host/outside_files.h"
#include "tests/host/store_fixture.h"

namespace {

constexpr FileLimit kOutsideTestLimit = {1024, "the test's limit", "the test's limit"};

// Reports every open of the files it watches, by the kernel's own account.
class OpenWatch {
 public:
  OpenWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~OpenWatch() { close(fd_); }
  bool Watch(const std::string& path) {
    return fd_ >= 0 && inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_DONT_FOLLOW) >= 0;
  }
  // Whether anything watched was opened since the last call.
  bool Opened() {
    alignas(inotify_event) char events[4096];
    bool opened = false;
    while (read(fd_, events, sizeof events) > 0) opened = true;
    return opened;
  }

 private:
  int fd_;
};

TEST(OutsideFiles, ALinkFifoOrDeviceIsRefusedWithoutBeingOpened) {
  host_test::HomeFolder folder;
  const std::string target = folder.path() + "/target";
  std::ofstream(target) << "what the link's maker chose";
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = folder.path() + "/device";
  // Only a user allowed to make device nodes gets this case (a copy of /dev/null).
  const bool have_device = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

  const struct {
    std::string name;
    std::string watched;  // the file an open would reach
    const char* refusal;
  } cases[] = {
      {folder.path() + "/link", target, " is a symbolic link, not a regular file"},
      {folder.path() + "/link-to-fifo", fifo, " is a symbolic link, not a regular file"},
      {fifo, fifo, " is not a regular file"},
      {device, device, " is not a regular file"},
  };
  ASSERT_EQ(symlink(target.c_str(), cases[0].name.c_str()), 0);
  ASSERT_EQ(symlink(fifo.c_str(), cases[1].name.c_str()), 0);
  for (const auto& c : cases) {
    if (c.name == device && !have_device) continue;
    OpenWatch watch;
    ASSERT_TRUE(watch.Watch(c.watched)) << c.watched << ": " << std::strerror(errno);
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadOutsideFile(c.name, kOutsideTestLimit, &bytes, &error)) << c.name;
    EXPECT_EQ(error, c.name + c.refusal);
    EXPECT_TRUE(bytes.empty()) << c.name;
    EXPECT_FALSE(watch.Opened()) << c.name << " was opened";
  }

  // The regular file itself is read, and seen opened: the watch does see opens.
  OpenWatch watch;
  ASSERT_TRUE(watch.Watch(target));
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(ReadOutsideFile(target, kOutsideTestLimit, &bytes, &error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "what the link's maker chose");
  EXPECT_TRUE(watch.Opened());
}

}  // namespace
