/*
 * CheckFileAccess(path, mode) returns 0 when the path exists and allows the requested access, and
 * -1 otherwise. Mode 0 asks only for existence, 2 for write, 4 for read and 6 for both, and any
 * other value fails. The fixture gives each test a fresh temporary directory holding one empty
 * file.
 */
#include "util/file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/util/permissions_hold.h"

namespace {

class FileAccessTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "file_access_XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so pattern then names the new directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/file";
    const int fd = open(file_.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  void TearDown() override {
    // The file is removed first because rmdir removes only an empty directory.
    unlink(file_.c_str());
    rmdir(dir_.c_str());
  }

  std::string dir_;
  std::string file_;
};

TEST_F(FileAccessTest, ExistingFilesAndDirectoriesPassEveryMode) {
  for (const std::string& path : {file_, dir_}) {
    for (int mode : {0, 2, 4, 6}) {
      EXPECT_EQ(CheckFileAccess(path.c_str(), mode), 0) << path << " mode " << mode;
    }
  }
}

TEST_F(FileAccessTest, MissingPathFailsEveryMode) {
  const std::string missing = dir_ + "/missing";
  for (int mode : {0, 2, 4, 6}) EXPECT_EQ(CheckFileAccess(missing.c_str(), mode), -1) << mode;
  // A null path fails just like a missing one.
  EXPECT_EQ(CheckFileAccess(nullptr, 0), -1);
}

TEST_F(FileAccessTest, ModesWithoutAnAccessRightFail) {
  // Every one of these modes fails even on a file that passes modes 0, 2, 4 and 6.
  for (int mode : {-1, 1, 3, 5, 7, 8, 0x10}) {
    EXPECT_EQ(CheckFileAccess(file_.c_str(), mode), -1) << mode;
  }
}

TEST_F(FileAccessTest, PermissionBitsDecideReadAndWrite) {
  RunWherePermissionsHold(dir_, [&] {
    ASSERT_EQ(chmod(file_.c_str(), 0444), 0);
    EXPECT_EQ(CheckFileAccess(file_.c_str(), 4), 0);
    EXPECT_EQ(CheckFileAccess(file_.c_str(), 2), -1);
    EXPECT_EQ(CheckFileAccess(file_.c_str(), 6), -1);
    // With 0200 only writing is allowed, so the existence and write checks pass while read fails.
    ASSERT_EQ(chmod(file_.c_str(), 0200), 0);
    EXPECT_EQ(CheckFileAccess(file_.c_str(), 0), 0);
    EXPECT_EQ(CheckFileAccess(file_.c_str(), 4), -1);
    EXPECT_EQ(CheckFileAccess(file_.c_str(), 2), 0);
  });
}

}  // namespace
