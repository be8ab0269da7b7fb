// The file helpers on real trees in a temporary folder. Each walker meets a symbolic link to a
// folder outside its tree and must leave what is behind the link alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "platform/mfc/file_exception.h"
#include "platform/system/drive_paths.h"
#include "platform/system/trace.h"
#include "platform/text/ascii_case.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/util/permissions_hold.h"
#include "util/directory_paths.h"
#include "util/disk_sizes.h"
#include "util/file_codes.h"
#include "util/file_search.h"
#include "util/guid_string.h"
#include "util/tree_attributes.h"
#include "util/tree_copy_delete.h"

namespace {

namespace fs = std::filesystem;

constexpr double kGB = 1024.0 * 1024.0 * 1024.0;

// Each test gets a fresh folder under the gtest temporary directory. TearDown checks that no
// helper left the working directory changed and restores the drive-root mapping that a test may
// have set.
class FileTreeTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so pattern.data() must be writable; afterwards
    // pattern holds the name of the folder it made.
    std::string pattern = testing::TempDir() + "file_tree_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
    // Saved here and put back in TearDown, so a test that calls SetDriveRoot does not carry its
    // mapping into the next test.
    saved_drive_root_ = GetDriveRoot();
  }
  void TearDown() override {
    SetDriveRoot(saved_drive_root_);
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // Compares the working directory at the end with the one at the start; a walker that changes
    // directory and does not return would fail here.
    EXPECT_EQ(cwd, cwd_) << "the current directory changed";
    std::error_code ignored;
    // Owner rights are added to every entry first, because tests leave folders at 0555 or 0, and
    // remove_all could not empty those. The error_code overloads keep cleanup from throwing out of
    // TearDown.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
      // nofollow applies the change to each link itself rather than to what it names.
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add |
                      fs::perm_options::nofollow, ignored);
    }
    fs::remove_all(root_, ignored);
  }

  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  // create_directories returns false when it made nothing, so this also asserts that the folder
  // was not there before.
  void MakeFolder(const std::string& relative) { ASSERT_TRUE(fs::create_directories(Path(relative))); }
  // Writes size bytes of 'x'. The mode goes through the process umask, as it always does with
  // open.
  void MakeFile(const std::string& relative, size_t size, mode_t mode = 0644) {
    const int fd = open(Path(relative).c_str(), O_CREAT | O_WRONLY | O_TRUNC, mode);
    ASSERT_GE(fd, 0) << relative;
    const std::string bytes(size, 'x');
    ASSERT_EQ(write(fd, bytes.data(), size), static_cast<ssize_t>(size));
    close(fd);
  }
  // Targets are given as absolute paths (Path("outside")), so a link resolves the same wherever it
  // sits.
  void MakeLink(const std::string& target, const std::string& relative) {
    ASSERT_EQ(symlink(target.c_str(), Path(relative).c_str()), 0);
  }
  // lstat examines a link itself, so a link, even a dangling one, counts as existing.
  bool Exists(const std::string& relative) const {
    struct stat status;
    return lstat(Path(relative).c_str(), &status) == 0;
  }
  // lstat again, so S_ISLNK can be tested on the result for a link.
  mode_t Mode(const std::string& relative) const {
    struct stat status;
    EXPECT_EQ(lstat(Path(relative).c_str(), &status), 0) << relative;
    return status.st_mode;
  }

  // tree/ with a file, a read-only file, a sub-folder and a link to outside/, whose file must
  // survive every walk unchanged.
  void MakeTreeWithOutsideLink() {
    // outside/keep is 1 MiB, so any walk that followed the link would show up clearly in sizes and
    // listings.
    MakeFolder("outside");
    MakeFile("outside/keep", 1 << 20);
    MakeFolder("tree/sub");
    MakeFile("tree/a.txt", 1000);
    // The 0444 file exercises writable copies, the read-only attribute filter and SetTreeReadOnly.
    MakeFile("tree/sub/b.dat", 24, 0444);
    MakeLink(Path("outside"), "tree/link");
  }
  // Checks existence, permission bits and size, so a delete, a chmod or a truncation through the
  // link is each caught.
  void ExpectOutsideUntouched() {
    EXPECT_TRUE(Exists("outside/keep"));
    EXPECT_EQ(Mode("outside/keep") & 0777, 0644u);
    EXPECT_EQ(fs::file_size(Path("outside/keep")), 1u << 20);
  }

  std::string root_;
  std::string cwd_;
  std::string saved_drive_root_;
};

// With false, DeleteTree empties tree but keeps the folder; with true, the folder goes too. Both
// answer 1, even though b.dat is read-only.
TEST_F(FileTreeTest, DeleteTreeRemovesLinksNotWhatTheyName) {
  MakeTreeWithOutsideLink();
  EXPECT_EQ(DeleteTree(Path("tree"), false, nullptr), 1);
  EXPECT_TRUE(Exists("tree"));
  EXPECT_TRUE(fs::is_empty(Path("tree")));
  EXPECT_EQ(DeleteTree(Path("tree"), true, nullptr), 1);
  EXPECT_FALSE(Exists("tree"));
  ExpectOutsideUntouched();
}

// DeleteTree answers 1 when the path is not there at all: missing, or below a regular file. It
// answers 0 when something exists that it will not enter: a file, a link (with or without a
// trailing slash), or a name longer than PATH_MAX.
TEST_F(FileTreeTest, DeleteTreeAnswersByWhetherItCouldEnter) {
  MakeFile("file", 1);
  MakeFolder("outside");
  MakeLink(Path("outside"), "link");
  struct Case { std::string path; int expected; } cases[] = {
      {Path("missing"), 1},
      {Path("file/below"), 1},
      {Path("file"), 0},   // exists, cannot be entered
      {Path("link"), 0},   // a link is never entered
      {Path("link") + "/", 0},
      {std::string(PATH_MAX, 'a'), 0},
  };
  // Every case is run with true, the strongest form, and the entries are checked afterwards to
  // confirm none was removed.
  for (const auto& c : cases) EXPECT_EQ(DeleteTree(c.path, true, nullptr), c.expected) << c.path;
  EXPECT_TRUE(Exists("file"));
  EXPECT_TRUE(Exists("link"));
  EXPECT_TRUE(Exists("outside"));
}

TEST_F(FileTreeTest, CopyTreeCopiesLinksAsLinksAndMakesCopiesWritable) {
  MakeTreeWithOutsideLink();
  // copy/deeper does not exist beforehand, so CopyTree must create the whole target chain.
  EXPECT_EQ(CopyTree(Path("tree"), Path("copy/deeper"), nullptr), 1);
  EXPECT_EQ(fs::file_size(Path("copy/deeper/a.txt")), 1000u);
  EXPECT_EQ(fs::file_size(Path("copy/deeper/sub/b.dat")), 24u);
  EXPECT_EQ(Mode("copy/deeper/sub/b.dat") & 0777, 0644u);  // the copy is made writable
  EXPECT_EQ(Mode("tree/sub/b.dat") & 0777, 0444u);         // the source stays as it was
  ASSERT_TRUE(S_ISLNK(Mode("copy/deeper/link")));
  // The link is copied as a link that holds the same target text, not as a copy of outside/.
  EXPECT_EQ(fs::read_symlink(Path("copy/deeper/link")), Path("outside"));
  ExpectOutsideUntouched();
  // Again over the first copy: files are overwritten, the link made anew.
  EXPECT_EQ(CopyTree(Path("tree"), Path("copy/deeper"), nullptr), 1);
  EXPECT_TRUE(S_ISLNK(Mode("copy/deeper/link")));
}

// Each refused source answers 0.
TEST_F(FileTreeTest, CopyTreeRefusesSourcesItCannotEnter) {
  MakeFile("file", 1);
  MakeFolder("outside");
  MakeFile("outside/keep", 1);
  MakeLink(Path("outside"), "link");
  for (const char* source : {"missing", "file", "link"}) {
    EXPECT_EQ(CopyTree(Path(source), Path("target"), nullptr), 0) << source;
  }
  // fs::is_empty would throw if target were missing, so this line also proves that the target
  // exists.
  EXPECT_TRUE(fs::is_empty(Path("target")));  // made before the source was looked at
}

// A FIFO cannot be copied. CopyTree shows one error box and answers 0. Both paths in the message
// join the entry name with a backslash.
TEST_F(FileTreeTest, CopyTreeReportsAFileItCannotCopyInABox) {
  MakeFolder("tree");
  ASSERT_EQ(mkfifo(Path("tree/pipe").c_str(), 0644), 0);
  ScriptedPresenter presenter;
  // The boxes are read back from presenter, so the scope routes them there while it lives.
  PresenterScope scope(presenter);
  EXPECT_EQ(CopyTree(Path("tree"), Path("copy"), nullptr), 0);
  ASSERT_EQ(presenter.boxes().size(), 1u);
  EXPECT_EQ(presenter.boxes()[0].text,
            "Could not copy '" + Path("tree") + "\\pipe' to '" + Path("copy") + "\\pipe'");
  EXPECT_EQ(presenter.boxes()[0].caption, "File Error");
  EXPECT_EQ(presenter.boxes()[0].icon, "error");
}

// blocker is a regular file, so no folder can be made below it.
TEST_F(FileTreeTest, CopyTreeThrowsWhenTheTargetCannotBeMade) {
  MakeFolder("tree");
  MakeFile("blocker", 1);
  try {
    CopyTree(Path("tree"), Path("blocker/target"), nullptr);
    // FAIL returns from the test, so the catch block's checks only run when CopyTree threw.
    FAIL() << "no exception";
  } catch (const FileException& e) {
    EXPECT_EQ(e.cause(), FileException::kBadPath);
    EXPECT_EQ(e.os_error(), -1);
    EXPECT_EQ(e.file_name(), Path("blocker"));  // the first folder of the chain that failed
  }
}

// The folder is left at 0555, so its entry f cannot be unlinked. DeleteTree(false) names f in one
// box and answers 0.
TEST_F(FileTreeTest, DeleteTreeReportsAFileItCannotDelete) {
  RunWherePermissionsHold(root_, [&] {
    MakeFolder("tree/locked");
    MakeFile("tree/locked/f", 1);
    ASSERT_EQ(chmod(Path("tree/locked").c_str(), 0555), 0);
    // Only entries are made writable: the folder being emptied keeps its mode.
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    EXPECT_EQ(DeleteTree(Path("tree/locked"), false, nullptr), 0);
    ASSERT_EQ(presenter.boxes().size(), 1u);
    EXPECT_EQ(presenter.boxes()[0].text, "Could not delete " + Path("tree/locked") + "\\f");
  });
}

TEST_F(FileTreeTest, RemoveTreeRemovesLinksAndNamesTheFailingPath) {
  MakeTreeWithOutsideLink();
  std::string failing = "unset";
  // A trailing backslash is accepted. Success answers 0 and leaves failing as it was.
  EXPECT_EQ(RemoveTree(Path("tree") + "\\", &failing), 0u);
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ(failing, "unset");
  ExpectOutsideUntouched();

  // A link given as the top path, bare or followed by either separator, is removed as a link, and
  // its target stays.
  for (const char* separator : {"", "/", "\\"}) {
    MakeLink(Path("outside"), "top-link");
    EXPECT_EQ(RemoveTree(Path("top-link") + separator, nullptr), 0u);
    EXPECT_FALSE(Exists("top-link"));
    ExpectOutsideUntouched();
  }

  // A missing path, or one below a missing folder, answers 0, the same as success.
  EXPECT_EQ(RemoveTree(Path("missing"), &failing), 0u);
  EXPECT_EQ(RemoveTree(Path("missing/deeper"), &failing), 0u);
  // An overlong name answers ERROR_FILENAME_EXCED_RANGE and is written back whole into failing.
  EXPECT_EQ(RemoveTree(std::string(PATH_MAX, 'a'), &failing), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(failing, std::string(PATH_MAX, 'a'));
}

TEST_F(FileTreeTest, RemoveTreeStopsAtTheDeepestFailure) {
  RunWherePermissionsHold(root_, [&] {
    MakeFolder("tree/a/b");
    MakeFile("tree/a/b/f", 1);
    ASSERT_EQ(chmod(Path("tree/a/b").c_str(), 0555), 0);  // made writable, so this goes
    ASSERT_EQ(chmod(Path("tree/a").c_str(), 0), 0);
    std::string failing;
    // "a" is made writable but not readable: listing it fails, and it is named.
    EXPECT_EQ(RemoveTree(Path("tree"), &failing), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The failing path is the tree joined to "a" with a backslash.
    EXPECT_EQ(failing, Path("tree") + "\\a");
  });
}

TEST_F(FileTreeTest, SetTreeReadOnlyChangesFilesOnly) {
  MakeTreeWithOutsideLink();
  MakeFile("tree/.hidden", 1, 0664);
  const mode_t folder_mode = Mode("tree/sub");
  // Answers 0. All write bits go from files: 0644 becomes 0444 and 0664 becomes 0444.
  EXPECT_EQ(SetTreeReadOnly(Path("tree"), true, nullptr), 0u);
  EXPECT_EQ(Mode("tree/a.txt") & 0777, 0444u);
  EXPECT_EQ(Mode("tree/.hidden") & 0777, 0444u);  // every write bit goes
  EXPECT_EQ(Mode("tree/sub"), folder_mode);  // folders keep theirs
  DWORD attributes = 0;
  ASSERT_TRUE(PathExists(Path("tree/a.txt"), &attributes));
  // A read-only regular file reports FILE_ATTRIBUTE_READONLY alone.
  EXPECT_EQ(attributes, FILE_ATTRIBUTE_READONLY);
  ExpectOutsideUntouched();

  EXPECT_EQ(SetTreeReadOnly(Path("tree"), false, nullptr), 0u);
  EXPECT_EQ(Mode("tree/a.txt") & 0777, 0644u);  // only the owner's write bit comes back
  ASSERT_TRUE(PathExists(Path("tree/.hidden"), &attributes));
  // Exactly HIDDEN, with no READONLY, also shows that the write bit came back for .hidden.
  EXPECT_EQ(attributes, FILE_ATTRIBUTE_HIDDEN);  // hidden is the name's and stays
  // A missing tree still answers 0.
  EXPECT_EQ(SetTreeReadOnly(Path("missing"), true, nullptr), 0u);
}

TEST_F(FileTreeTest, FolderSizeCountsFilesNotLinks) {
  MakeTreeWithOutsideLink();
  MakeFolder("empty");
  // With false, only top-level files count: a.txt's 1000 bytes. With true, sub/b.dat's 24 bytes
  // join them, making 1024. The 1 MiB behind the link is never counted. Exact equality holds
  // because dividing by a power of two and multiplying back loses nothing.
  EXPECT_EQ(FolderSizeGB(Path("tree"), false) * kGB, 1000.0);
  EXPECT_EQ(FolderSizeGB(Path("tree"), true) * kGB, 1024.0);
  EXPECT_EQ(FolderSizeGB(Path("empty"), true), 0.0);
  EXPECT_EQ(FolderSizeGB(Path("missing"), true), 0.0);
  // A link to a folder, with or without a trailing slash, measures 0, the same as a missing or
  // empty folder.
  EXPECT_EQ(FolderSizeGB(Path("tree/link"), true), 0.0);
  EXPECT_EQ(FolderSizeGB(Path("tree/link") + "/", true), 0.0);
  EXPECT_GT(FreeSpaceGB(root_), 0.0);
  // A missing path reports no free space rather than failing.
  EXPECT_EQ(FreeSpaceGB(Path("missing")), 0.0);
}

TEST_F(FileTreeTest, FindFilesListsMatchesAndNeverEntersLinks) {
  MakeTreeWithOutsideLink();
  MakeFile("tree/sub/c.TXT", 1);
  MakeFile("outside/inside.txt", 1);
  const std::string tree = Path("tree");
  struct Case { const char* mask; DWORD flags; DWORD attributes; std::vector<std::string> found; }
  // Mask matching ignores case (c.TXT matches *.txt). Recursion does not enter the link.
  // kFindNoFolders drops sub but keeps the link as an entry. kFindAllFolders lists folders
  // whatever the mask. An attribute filter keeps only entries that carry that attribute, and the
  // link is not taken for a directory.
  cases[] = {
      {"*.txt", kFindInFolder, 0, {tree + "\\a.txt"}},
      {"*.txt", kFindRecursive, 0, {tree + "\\a.txt", tree + "\\sub\\c.TXT"}},
      {"*", kFindRecursive | kFindNoFolders, 0,
       {tree + "\\a.txt", tree + "\\link", tree + "\\sub\\b.dat", tree + "\\sub\\c.TXT"}},
      {"*.txt", kFindRecursive | kFindAllFolders, 0,
       {tree + "\\a.txt", tree + "\\sub", tree + "\\sub\\c.TXT"}},
      {"*", kFindRecursive, FILE_ATTRIBUTE_READONLY, {tree + "\\sub\\b.dat"}},
      {"*", kFindInFolder, FILE_ATTRIBUTE_DIRECTORY, {tree + "\\sub"}},
  };
  for (const auto& c : cases) {
    // The list starts with "kept" to show that FindFiles appends and never clears.
    std::vector<std::string> list{"kept"};
    EXPECT_EQ(FindFiles(&list, tree + "\\", c.mask, c.flags, c.attributes), 0u) << c.mask;
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.found.begin(), c.found.end());
    // Only the found part is sorted, because walk order is not checked; the expected lists are
    // already in sorted order.
    std::sort(list.begin() + 1, list.end());
    EXPECT_EQ(list, expected) << c.mask << " flags " << c.flags;
  }
  // Without a flag the folder text is the search itself, wildcards in its last part included.
  std::vector<std::string> list;
  EXPECT_EQ(FindFiles(&list, tree + "/a.txt", "*", 0, 0), 0u);
  EXPECT_EQ(FindFiles(&list, tree + "/s*", "*", 0, 0), 0u);
  // A missing folder and a link searched recursively each add nothing and still answer 0.
  EXPECT_EQ(FindFiles(&list, Path("missing/x"), "*", kFindInFolder, 0), 0u);
  EXPECT_EQ(FindFiles(&list, Path("tree/link"), "*", kFindRecursive, 0), 0u);
  // The results keep the forward slash of the text as given.
  EXPECT_EQ(list, (std::vector<std::string>{tree + "/a.txt", tree + "/sub"}));
}

TEST_F(FileTreeTest, ExistenceTestsAndAttributes) {
  MakeFolder("dir");
  MakeFile("file", 1, 0444);
  MakeFile(".dot", 1);
  MakeLink(Path("dir"), "dir-link");
  MakeLink(Path("missing"), "dangling");
  struct Case { const char* name; bool exists; DWORD attributes; } cases[] = {
      {"dir", true, FILE_ATTRIBUTE_DIRECTORY},
      {"file", true, FILE_ATTRIBUTE_READONLY},
      {".dot", true, FILE_ATTRIBUTE_HIDDEN},
      {"dangling", true, FILE_ATTRIBUTE_NORMAL},  // the link itself
      {"missing", false, 12345},
      {"file/below", false, 12345},
  };
  for (const auto& c : cases) {
    // 12345 marks the attributes as untouched. When PathExists answers false, it must leave them
    // as they are.
    DWORD attributes = 12345;
    EXPECT_EQ(PathExists(Path(c.name), &attributes), c.exists) << c.name;
    EXPECT_EQ(attributes, c.attributes) << c.name;
  }
  // A doubled trailing backslash still finds the folder.
  EXPECT_TRUE(PathExists(Path("dir") + "\\\\", nullptr));
  EXPECT_TRUE(IsDirectory(Path("dir")));
  // IsDirectory answers true through a link to a folder.
  EXPECT_TRUE(IsDirectory(Path("dir-link")));
  EXPECT_FALSE(IsDirectory(Path("file")));
  EXPECT_FALSE(IsDirectory(Path("missing")));
}

TEST_F(FileTreeTest, CreatingFolderChains) {
  // Mixed separators are accepted, and a chain that is already there answers true again.
  EXPECT_TRUE(CreateDirectoryTree(Path("a\\b/c")));
  EXPECT_TRUE(IsDirectory(Path("a/b/c")));
  EXPECT_TRUE(CreateDirectoryTree(Path("a/b/c")));
  MakeFile("file", 1);
  EXPECT_FALSE(CreateDirectoryTree(Path("file/x/y")));

  // The trailing backslash is accepted. CreateDirectoryPath answers nothing and signals failure
  // only by throwing FileException.
  CreateDirectoryPath(Path("p\\q\\r\\"));
  EXPECT_TRUE(IsDirectory(Path("p/q/r")));
  CreateDirectoryPath(Path("p/q/r"));  // already there
  CreateDirectoryPath("\" x \"");      // two characters inside the quotes: left alone
  EXPECT_FALSE(Exists("x"));
  for (const std::string& bad : {Path("file/x"), std::string(PATH_MAX, 'a')}) {
    try {
      CreateDirectoryPath(bad);
      // ADD_FAILURE lets the loop go on to the next case. substr keeps the message short for the
      // PATH_MAX-long name.
      ADD_FAILURE() << "no exception for " << bad.substr(0, 40);
    } catch (const FileException& e) {
      EXPECT_EQ(e.cause(), FileException::kBadPath);
      EXPECT_EQ(e.os_error(), -1);
    }
  }
}

TEST_F(FileTreeTest, DrivePathsGoThroughTheMapping) {
  // With an empty drive root, drive-letter paths are treated like missing paths: RemoveTree
  // answers 0 and DeleteTree answers 1, as they do for a missing path.
  SetDriveRoot("");
  DWORD attributes = 0;
  EXPECT_FALSE(PathExists("c:\\data", &attributes));
  EXPECT_EQ(attributes, 0u);  // refused like a missing path
  EXPECT_FALSE(CreateDirectoryTree("c:\\data\\x"));
  EXPECT_EQ(RemoveTree("c:\\data", nullptr), 0u);
  EXPECT_EQ(DeleteTree("c:\\data", true, nullptr), 1);

  SetDriveRoot(root_);
  // With the root set, C:\data\x maps to root_/c/data/x, with the drive letter lower-cased as a
  // folder.
  EXPECT_TRUE(CreateDirectoryTree("C:\\data\\x"));
  EXPECT_TRUE(IsDirectory(Path("c/data/x")));
  std::vector<std::string> list;
  EXPECT_EQ(FindFiles(&list, "C:\\data", "*", kFindInFolder, 0), 0u);
  // The found name comes back in drive form, built from the search text.
  EXPECT_EQ(list, std::vector<std::string>{"C:\\data\\x"});
  EXPECT_EQ(RemoveTree("C:\\data", nullptr), 0u);
  EXPECT_FALSE(Exists("c/data"));
}

TEST_F(FileTreeTest, GetShortPathAnswersTheTextAsGiven) {
  MakeFolder("dir");
  std::vector<std::string> lines;
  // Every trace line written while the sink lives is collected into lines.
  ScopedTraceSink sink([&](std::string_view text) { lines.emplace_back(text); });
  std::string path = Path("dir") + "/";
  EXPECT_EQ(GetShortPath(&path), 0u);
  // An existing path comes back exactly as given, trailing slash included, and nothing is traced.
  EXPECT_EQ(path, Path("dir") + "/");
  EXPECT_TRUE(lines.empty());
  path = Path("missing/x");
  EXPECT_EQ(GetShortPath(&path), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(lines, std::vector<std::string>{"[QornLib - GetShortPath] - GetShortPathName failed "
                                            "for '" + path + "'. Error: 3\n"});
}

TEST(FileCodes, ErrnoMapping) {
  struct Case { int error; DWORD code; } cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EEXIST, 183},
      {ENOTEMPTY, 145}, {ENOSPC, 112}, {ENAMETOOLONG, 206}, {EIO, 31}, {ELOOP, 31},
  };
  for (const auto& c : cases) EXPECT_EQ(Win32ErrorFromErrno(c.error), c.code) << c.error;
  const std::string parent_missing = "/no-such-folder-here/x";
  EXPECT_EQ(Win32ErrorFromErrno(ENOENT, &parent_missing), 3u);
  const std::string parent_there = "/x-no-such-file";
  EXPECT_EQ(Win32ErrorFromErrno(ENOENT, &parent_there), 2u);
}

TEST(GuidString, LowerCaseWithoutBraces) {
  GUID guid{};
  std::string text;
  ASSERT_EQ(NewGuidString(&text, &guid), RPC_S_OK);
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos) << text;
  EXPECT_EQ("{" + text + "}", LowerAscii(FormatGuid(guid)));
  std::string other;
  ASSERT_EQ(NewGuidString(&other, nullptr), RPC_S_OK);
  EXPECT_NE(other, text);
}

}  // namespace
