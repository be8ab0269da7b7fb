/*
 * Checks that MapDrivePath turns a Windows path with a drive letter into a path below the
 * configured drive root. It lowercases the letter, turns backslashes into slashes and resolves dot
 * segments. It refuses, by returning an empty string, any path that climbs above its drive or
 * holds a NUL. SetDriveRoot changes a root that every later call reads, so the fixture saves the
 * root before each test and restores it afterwards.
 */
#include "platform/system/drive_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DrivePaths : public testing::Test {
 protected:
  void SetUp() override { saved_ = GetDriveRoot(); }
  void TearDown() override { SetDriveRoot(saved_); }

 private:
  std::string saved_;
};

TEST_F(DrivePaths, MapsDriveLettersBelowTheRoot) {
  SetDriveRoot("/srv/drives");
  struct Case {
    const char* windows;
    const char* local;
  } cases[] = {
      {R"(c:\TQERROR\REGERROR.TXT)", "/srv/drives/c/TQERROR/REGERROR.TXT"},
      {R"(C:\TQERROR\REGERROR.TXT)", "/srv/drives/c/TQERROR/REGERROR.TXT"},
      {"D:/data/x.ini", "/srv/drives/d/data/x.ini"},
      {"c:", "/srv/drives/c"},
      {R"(c:\)", "/srv/drives/c"},
      {"c:x.txt", "/srv/drives/c/x.txt"},
      {R"(c:\a\\b\.\c\)", "/srv/drives/c/a/b/c"},
      {R"(c:\a\..\b)", "/srv/drives/c/b"},
      {R"(c:\...\x)", "/srv/drives/c/.../x"},
      {R"(c:\Program Files\Quillon Brevant\x.ini)", "/srv/drives/c/Program Files/Quillon Brevant/x.ini"},
      // Without a drive letter only the separators change.
      {R"(relative\dir\f.txt)", "relative/dir/f.txt"},
      {R"(..\up)", "../up"},
      {R"(\\server\share\f)", "//server/share/f"},
      {"/abs/unix/path", "/abs/unix/path"},
      {R"(1:\x)", "1:/x"},
      {"", ""},
  };
  // From the cases: "c:" and "c:\" both map to the drive's own directory, with no trailing slash.
  // Empty and "." segments are dropped, while "..." is kept as an ordinary name. A leading "1:" is
  // not a drive letter, so only its separators change. Streaming c.windows names the failing case.
  for (const Case& c : cases) EXPECT_EQ(MapDrivePath(c.windows), c.local) << c.windows;
}

TEST_F(DrivePaths, RefusesClimbingAboveTheDrive) {
  SetDriveRoot("/srv/drives");
  // Each path climbs out of its drive. In c:\a\b\..\..\..\etc\passwd, two ".." steps return to the
  // drive's top and the third climbs out, so the whole path is refused rather than clamped at the
  // drive.
  for (const char* path : {R"(c:\..)", R"(c:..\d\x)", R"(c:\a\..\..)", R"(c:\..\c\x)",
                           R"(c:\a\b\..\..\..\etc\passwd)", "c:/../../etc/passwd"}) {
    EXPECT_EQ(MapDrivePath(path), "") << path;
  }
}

TEST_F(DrivePaths, RootFormsAndTheUnsetRoot) {
  // Trailing slashes are trimmed from the stored root. A root of "/" gives "/c/x", not "//c/x".
  // With an empty root, a drive path cannot be mapped and gives "", while a path with no letter
  // still only has its separators swapped.
  SetDriveRoot("/srv/drives///");
  EXPECT_EQ(GetDriveRoot(), "/srv/drives");
  EXPECT_EQ(MapDrivePath(R"(c:\x)"), "/srv/drives/c/x");

  SetDriveRoot("/");
  EXPECT_EQ(MapDrivePath(R"(c:\x)"), "/c/x");

  SetDriveRoot("");
  EXPECT_EQ(MapDrivePath(R"(c:\x)"), "");
  EXPECT_EQ(MapDrivePath(R"(dir\x)"), "dir/x");
}

TEST_F(DrivePaths, RefusesEmbeddedNul) {
  SetDriveRoot("/srv/drives");
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL inside the string. The NUL sits before a "..\.." that
  // would climb out of the drive, and the whole path is refused rather than cut short at the NUL.
  EXPECT_EQ(MapDrivePath("c:\\a\0\\..\\..\\x"s), "");
  EXPECT_EQ(MapDrivePath("dir\0x"s), "");
}

}  // namespace
