/*
 * Tests the text file that keeps the registry between runs. Loading binds the process to a path.
 * Saving writes the non-volatile keys as sorted sections of quoted, dword and hex values. Parsing
 * refuses damaged text and reports the line of the fault. Each test starts and ends with an empty
 * registry through the fixture and works in its own temporary directory. The last two tests fork
 * children that load one file, then hold them on pipes until every child has made its changes, so
 * concurrent saves can be checked for merging rather than overwriting.
 */
#include "platform/registry/registry_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_key.h"
#include "platform/registry/registry_text.h"

namespace {

class RegistryFileTest : public testing::Test {
 protected:
  // The registry is cleared first so that nothing from an earlier test carries over. mkdtemp
  // replaces the trailing XXXXXX in place, which is why pattern.data() is passed and pattern is
  // then read back as the directory name.
  void SetUp() override {
    RegistryClear();
    std::string pattern = testing::TempDir() + "registry_file_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/registry.reg";
  }
  void TearDown() override {
    // Clearing again means no registry state outlives the test, and remove_all deletes the saved
    // file along with the directory.
    RegistryClear();
    std::filesystem::remove_all(dir_);
  }

  std::string dir_;
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& text) {
  // Binary mode keeps the bytes exactly as given, so the CRLF line ends and the byte-order mark in
  // the reader test reach the parser unchanged.
  std::ofstream(path, std::ios::binary) << text;
}
std::string ReadFile(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// Opens or creates a key, sets one value and closes the key again.
void Set(HKEY root, const char* path, const char* name, DWORD type, std::string_view data,
         DWORD options = REG_OPTION_NON_VOLATILE) {
  // ASSERTs inside a void helper only return from the helper, so the calling test keeps running
  // after a failed create or set.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(root, path, 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}
void SetText(HKEY root, const char* path, const char* name, const char* text) {
  // The length counts the terminating NUL, so "1" is stored as two bytes, the way the other tests
  // expect REG_SZ data.
  Set(root, path, name, REG_SZ, std::string_view(text, std::strlen(text) + 1));
}

// Type and bytes of a value, or "missing".
std::string Get(HKEY root, const char* path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "missing key";
  // The query shrinks size to the real data length, so the result is the type number, a colon and
  // the exact stored bytes, for example "1:kept\0" for a REG_SZ. A missing key gives "missing key"
  // and a missing value gives "missing", so the two cases stay apart.
  std::string data(4096, '\0');
  DWORD size = static_cast<DWORD>(data.size());
  DWORD type = 0;
  const LONG status =
      RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return "missing";
  data.resize(size);
  return std::to_string(type) + ":" + data;
}

bool KeyExists(HKEY root, const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

using namespace std::string_literals;

TEST_F(RegistryFileTest, EveryKindOfValueRoundTripsThroughTheText) {
  ASSERT_EQ(RegistryLoadFile(path_), ERROR_SUCCESS);  // missing: empty, and bound to the path
  SetText(HKEY_CLASSES_ROOT, "Gatrix.Test.1", nullptr, "Test \"quoted\" Class");
  SetText(HKEY_CLASSES_ROOT, "Gatrix.Test.1", "Path", "C:\\Tools\\x");
  SetText(HKEY_CLASSES_ROOT, "Gatrix.Test.1", "a\"b\\c", "");
  // A key without values is still written as its own section, and so is its parent Software, which
  // has no values either.
  HKEY empty = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Empty", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &empty, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(empty);
  // A volatile key is dropped on save, so Software\Scratch never appears in the expected text.
  Set(HKEY_CURRENT_USER, "Software\\Scratch", "gone", REG_SZ, "x\0"s, REG_OPTION_VOLATILE);
  // A null path sets the value on the root itself, which produces the bare [HKEY_LOCAL_MACHINE]
  // section.
  Set(HKEY_LOCAL_MACHINE, nullptr, "RootValue", REG_DWORD, "\x2a\0\0\0"s);
  std::string binary;
  // The 30 bytes 0 to 29 are enough to wrap the hex line: the first line holds 25 bytes, 00
  // through 18, ends with a backslash, and the rest continues on a line indented by two spaces.
  for (char c = 0; c < 30; ++c) binary.push_back(c);
  const char* kinds = "SOFTWARE\\Kinds";
  Set(HKEY_LOCAL_MACHINE, kinds, "Binary", REG_BINARY, binary);
  // DWORD data is given as little-endian bytes, so fe ff ff ff is written as dword:fffffffe.
  Set(HKEY_LOCAL_MACHINE, kinds, "Count", REG_DWORD, "\xfe\xff\xff\xff"s);
  Set(HKEY_LOCAL_MACHINE, kinds, "Empty", REG_BINARY, "");
  // REG_EXPAND_SZ is written as hex(2) with each byte widened to a UTF-16LE unit: the 11
  // characters including the terminator become 22 bytes.
  Set(HKEY_LOCAL_MACHINE, kinds, "Expand", REG_EXPAND_SZ, "%HOME%\\bin\0"s);
  // A REG_SZ that holds a newline cannot be written as a quoted string, so it becomes hex(1) in
  // UTF-16LE: "a\nb\0" gives 61,00,0a,00,62,00,00,00.
  Set(HKEY_LOCAL_MACHINE, kinds, "Lines", REG_SZ, "a\nb\0"s);
  // REG_MULTI_SZ is written as hex(7) with the stored bytes unchanged, not widened: three bytes
  // stay 61,00,00.
  Set(HKEY_LOCAL_MACHINE, kinds, "Multi", REG_MULTI_SZ, "a\0\0"s);
  // UTF-8 text in a REG_SZ stays a quoted string, byte for byte.
  Set(HKEY_LOCAL_MACHINE, kinds, "Unicode", REG_SZ, "\xC3\xA9\0"s);
  // A volatile key is not saved; neither is what is created below it.
  Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Session", "pid", REG_DWORD, "\1\0\0\0"s, REG_OPTION_VOLATILE);
  Set(HKEY_LOCAL_MACHINE, "SOFTWARE\\Session\\Inner", "x", REG_DWORD, "\1\0\0\0"s);

  RegistryFileError error;
  // Sections come sorted by root and path, and values are sorted ignoring case with the default @
  // first, which is why "a\"b\\c" precedes "Path". Quotes and backslashes inside names and strings
  // gain a backslash.
  ASSERT_EQ(RegistrySaveFile(&error), ERROR_SUCCESS) << error.message;
  EXPECT_EQ(ReadFile(path_),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Gatrix.Test.1]\n"
            "@=\"Test \\\"quoted\\\" Class\"\n"
            "\"a\\\"b\\\\c\"=\"\"\n"
            "\"Path\"=\"C:\\\\Tools\\\\x\"\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Empty]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE]\n"
            "\"RootValue\"=dword:0000002a\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kinds]\n"
            "\"Binary\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,"
            "17,18,\\\n"
            "  19,1a,1b,1c,1d\n"
            "\"Count\"=dword:fffffffe\n"
            "\"Empty\"=hex:\n"
            "\"Expand\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,5c,00,62,00,69,00,6e,00,00,00\n"
            "\"Lines\"=hex(1):61,00,0a,00,62,00,00,00\n"
            "\"Multi\"=hex(7):61,00,00\n"
            "\"Unicode\"=\"\xC3\xA9\"\n"
            "\n");
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  // The saved file must be readable and writable by its owner only.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Clearing before the load proves that everything checked next comes from the file. Lookups use
  // other spellings, such as lower case or "A\"B\\C", because names fold ASCII case.
  RegistryClear();
  ASSERT_EQ(RegistryLoadFile(path_, &error), ERROR_SUCCESS) << error.message;
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, "gatrix.test.1", nullptr), "1:Test \"quoted\" Class\0"s);
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, "Gatrix.Test.1", "Path"), "1:C:\\Tools\\x\0"s);
  EXPECT_EQ(Get(HKEY_CLASSES_ROOT, "Gatrix.Test.1", "A\"B\\C"), "1:\0"s);
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, "Software\\Empty"));
  // Neither the volatile key nor the non-volatile Inner key created below it returns after the
  // reload.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\Scratch"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Session"));
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, nullptr, "RootValue"), "4:\x2a\0\0\0"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Binary"), "3:" + binary);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Count"), "4:\xfe\xff\xff\xff"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Empty"), "3:");
  // The hex(2) and hex(1) text reload as the original UTF-8 bytes, so the widening done on save is
  // undone on load.
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Expand"), "2:%HOME%\\bin\0"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Lines"), "1:a\nb\0"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Multi"), "7:a\0\0"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, kinds, "Unicode"), "1:\xC3\xA9\0"s);
}

// The file has a byte-order mark, CRLF line ends, a ';' comment, a lower-case root, spaces around
// the name and '=', spaces and upper-case digits in hex, and a backslash continuation. The same
// key appears twice with different case: the sections merge into one key, and the later "Twice"
// replaces the earlier one.
TEST_F(RegistryFileTest, ReaderTakesWhatRegeditAndPeopleWrite) {
  WriteFile(path_,
            "\xEF\xBB\xBFREGEDIT4\r\n"
            "\r\n"
            "; a comment\r\n"
            "[hkey_local_machine\\SOFTWARE\\Corvel]\r\n"
            "  \"Server\" = dword:2\r\n"
            "\"Blob\"=hex:01, 02,\\\r\n"
            "    0A,ff\r\n"
            "\"Twice\"=\"first\"\r\n"
            "[HKEY_LOCAL_MACHINE\\software\\corvel]\r\n"
            "\"Twice\"=\"second\"\r\n"
            "@=hex(2):41,00\r\n");
  RegistryFileError error;
  ASSERT_EQ(RegistryLoadFile(path_, &error), ERROR_SUCCESS) << error.message;
  // dword:2 is stored as four little-endian bytes, 2,0,0,0.
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel", "Server"), "4:\2\0\0\0"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel", "Blob"), "3:\x01\x02\x0a\xff"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel", "Twice"), "1:second\0"s);
  EXPECT_EQ(Get(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel", nullptr), "2:A\0"s);  // no terminator
}

TEST_F(RegistryFileTest, DamagedTextIsRefusedWithItsLine) {
  const std::string key = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\k]\n";
  struct Case {
    std::string text;
    size_t line;
  } cases[] = {
      {"", 1},
      {"REGEDIT5\n[HKEY_LOCAL_MACHINE\\k]\n", 1},
      {"REGEDIT4\n\n\"a\"=\"b\"\n", 3},  // a value before any key
      {"REGEDIT4\n[HKEY_NOWHERE\\k]\n", 2},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\a\\\\b]\n", 2},  // an empty key name
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\]\n", 2},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\k\n", 2},
      {key + "junk\n", 3},
      {key + "\"x\"=\"no end\n", 3},
      {key + "\"x\"=\"a \\n escape\"\n", 3},
      {key + "\"x\"=\"a\" \"b\"\n", 3},
      {key + "\"x\"=\"\xFF\"\n", 3},  // not UTF-8
      {key + "\"x\"\"y\"\n", 3},
      {key + "\"x\"=text\n", 3},
      {key + "\"x\"=dword:\n", 3},
      {key + "\"x\"=dword:123456789\n", 3},
      {key + "\"x\"=dword:12 34\n", 3},
      {key + "\"x\"=hex:0g\n", 3},
      {key + "\"x\"=hex:012\n", 3},
      {key + "\"x\"=hex:01;02\n", 3},
      {key + "\"x\"=hex(:01\n", 3},
      {key + "\"x\"=hex(4):01,02\n", 3},           // a DWORD of two bytes
      {key + "\"x\"=hex(2):41,00,00\n", 3},        // odd UTF-16
      {key + "\"x\"=hex(2):00,d8,00,00\n", 3},     // lone surrogate
      {key + "\"x\"=hex:01,02,\\\n  03,zz\n", 4},  // fault on the continued line
      {key + "\"x\"=hex:01,\\\n", 3},              // continued past the end
      {key + "\"ok\"=\"1\"\n\n\n[HKEY_LOCAL_MACHINE\\k]\n@=\"2\"\n\"bad\n", 8},
  };
  for (const Case& c : cases) {
    RegistryTree tree;
    RegistryParseError error;
    EXPECT_FALSE(ParseRegistryText(c.text, &tree, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_FALSE(error.message.empty());
  }
}

// Keys may lie at most 512 levels below their root and names have at most 255 characters:
// a deeper or longer one is damage of its line, found before the tree is built.
TEST_F(RegistryFileTest, KeysDeeperOrNamesLongerThanTheLimitsAreRefusedWithTheirLine) {
  // Builds a key line of depth levels, each named by name_length copies of 'k'. For example,
  // path(2, 3) gives "[HKEY_CURRENT_USER\\kkk\\kkk]\n".
  auto path = [](size_t depth, size_t name_length) {
    std::string text = "[HKEY_CURRENT_USER";
    for (size_t i = 0; i < depth; ++i) text += "\\" + std::string(name_length, 'k');
    return text + "]\n";
  };
  struct Case {
    std::string key_line;
    bool accepted;
  } cases[] = {
      {path(512, 1), true},
      {path(513, 1), false},
      {path(40000, 1), false},
      {path(1, 255), true},
      {path(1, 256), false},
      {path(3, 256), false},
  };
  for (const Case& c : cases) {
    const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\ok]\n" + c.key_line + "@=\"v\"\n";
    RegistryTree tree;
    RegistryParseError error;
    EXPECT_EQ(ParseRegistryText(text, &tree, &error), c.accepted) << c.key_line.size();
    if (!c.accepted) {
      EXPECT_EQ(error.line, 4u) << c.key_line.size();
      EXPECT_FALSE(error.message.empty());
    }
  }
}

TEST_F(RegistryFileTest, ADamagedFileLeavesTheRegistryAsItWas) {
  SetText(HKEY_CURRENT_USER, "Before", "v", "kept");
  WriteFile(path_, "REGEDIT4\n[HKEY_CURRENT_USER\\After]\n\"v\"=dword:zz\n");
  RegistryFileError error;
  // A failed load returns ERROR_BADDB, and its message starts with the path and line number in
  // path:line: form. The checks after it show that neither the existing "Before" value nor any
  // part of the "After" key was changed.
  EXPECT_EQ(RegistryLoadFile(path_, &error), ERROR_BADDB);
  EXPECT_EQ(error.line, 3u);
  EXPECT_NE(error.message.find(path_ + ":3:"), std::string::npos) << error.message;
  EXPECT_EQ(Get(HKEY_CURRENT_USER, "Before", "v"), "1:kept\0"s);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "After"));
  EXPECT_EQ(RegistrySaveFile(&error), ERROR_CANTWRITE);  // nothing was bound
}

// A save with no change since the load creates no file. After a change the file is written once. A
// later save with nothing new writes nothing, even after the file was removed, so each save resets
// the changed state.
TEST_F(RegistryFileTest, SavingWritesOnlyWhenThisProcessChangedSomething) {
  ASSERT_EQ(RegistryLoadFile(path_), ERROR_SUCCESS);
  ASSERT_EQ(RegistrySaveFile(), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(path_));

  SetText(HKEY_CURRENT_USER, "Key", "v", "1");
  ASSERT_EQ(RegistrySaveFile(), ERROR_SUCCESS);
  ASSERT_TRUE(std::filesystem::exists(path_));
  std::filesystem::remove(path_);
  ASSERT_EQ(RegistrySaveFile(), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(RegistryFileTest, LoadingMakesOpenHandlesStale) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Old", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegistryLoadFile(path_), ERROR_SUCCESS);
  // A handle opened before the load answers ERROR_KEY_DELETED afterwards, yet it can still be
  // closed successfully.
  EXPECT_EQ(RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// A child process: waits for a byte on `go` before it saves, so the test decides the order.
struct Child {
  // Stays -1 when a pipe could not be made, and the ready read on fd -1 then fails the caller's
  // check.
  pid_t pid = -1;
  int ready = -1;  // the child writes a byte once it has loaded and made its changes
  // The parent writes one byte here to let the child save.
  int go = -1;
};

template <typename Changes>
Child StartChild(const std::string& path, Changes changes) {
  int ready[2];
  int go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    close(go[1]);
    // A failed load is remembered rather than acted on at once, so the child still does the
    // handshake and the parent never blocks waiting for it.
    int status = RegistryLoadFile(path) == ERROR_SUCCESS ? 0 : 10;
    changes();
    char byte = 0;
    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) status = 11;
    if (status == 0 && RegistrySaveFile() != ERROR_SUCCESS) status = 12;
    _exit(status);
  }
  // The parent closes the ends it does not use. If a child dies early, reading ready then returns
  // 0 at end of file instead of blocking.
  close(ready[1]);
  close(go[0]);
  return {pid, ready[0], go[1]};
}

// Returns 1 when the ready byte arrives, 0 if the child exited without sending it, and -1 on
// error.
int WaitReady(const Child& child) {
  char byte;
  return static_cast<int>(read(child.ready, &byte, 1));
}
// Returns the child's exit code, or -1 if the go byte could not be sent or the child did not exit
// normally.
int LetSaveAndWait(const Child& child) {
  const char byte = 0;
  if (write(child.go, &byte, 1) != 1) return -1;
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.ready);
  close(child.go);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RegistryFileTest, TwoProcessesSavingIntoOneFileKeepEachOthersChanges) {
  WriteFile(path_,
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Shared]\n\"keep\"=\"1\"\n\"drop\"=\"x\"\n\n"
            "[HKEY_LOCAL_MACHINE\\Shared\\Old]\n\n");
  // Both load the same file before either saves; the second to save does not know the first's
  // changes, so a plain rewrite would undo them.
  Child first = StartChild(path_, [] {
    SetText(HKEY_LOCAL_MACHINE, "Shared", "first", "A");
    HKEY key = nullptr;
    RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Shared", 0, KEY_ALL_ACCESS, &key);
    RegDeleteValue(key, "drop");
    RegDeleteKey(key, "Old");
    RegCloseKey(key);
  });
  Child second = StartChild(path_, [] {
    SetText(HKEY_LOCAL_MACHINE, "Shared", "second", "B");
    SetText(HKEY_LOCAL_MACHINE, "Shared\\New", "n", "C");
  });
  // Both children must have loaded and changed their copies before either may save, so the second
  // to save never loaded the first's changes.
  ASSERT_EQ(WaitReady(first), 1);
  ASSERT_EQ(WaitReady(second), 1);
  EXPECT_EQ(LetSaveAndWait(first), 0);
  EXPECT_EQ(LetSaveAndWait(second), 0);

  // The expected text keeps the first child's deletions of "drop" and Old as well as the second
  // child's additions. The second save therefore merges its own changes into the file as it then
  // stands.
  EXPECT_EQ(ReadFile(path_),
            "REGEDIT4\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Shared]\n"
            "\"first\"=\"A\"\n"
            "\"keep\"=\"1\"\n"
            "\"second\"=\"B\"\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\Shared\\New]\n"
            "\"n\"=\"C\"\n"
            "\n");
}

TEST_F(RegistryFileTest, ManyProcessesSavingAtOnceLoseNothing) {
  // 4 children times 10 rounds gives 40 values that must all be in the file at the end.
  constexpr int kChildren = 4;
  constexpr int kRounds = 10;
  std::vector<Child> children;
  for (int c = 0; c < kChildren; ++c) {
    children.push_back(StartChild(path_, [c] {
      for (int r = 0; r < kRounds; ++r) {
        const std::string name = "c" + std::to_string(c) + "r" + std::to_string(r);
        SetText(HKEY_CURRENT_USER, "Busy", name.c_str(), "x");
        // The first nine rounds each save at once, while the other children may be saving too. The
        // last round is left for the save in StartChild, which all children run together once they
        // get the go byte.
        if (r + 1 < kRounds && RegistrySaveFile() != ERROR_SUCCESS) _exit(20);
      }
    }));
  }
  for (const Child& child : children) ASSERT_EQ(WaitReady(child), 1);
  for (const Child& child : children) {
    const char byte = 0;
    ASSERT_EQ(write(child.go, &byte, 1), 1);
  }
  for (const Child& child : children) {
    int status = 0;
    waitpid(child.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(child.ready);
    close(child.go);
  }
  // This process's registry is empty after SetUp, so each value found here came from the file
  // written by the children.
  ASSERT_EQ(RegistryLoadFile(path_), ERROR_SUCCESS);
  for (int c = 0; c < kChildren; ++c) {
    for (int r = 0; r < kRounds; ++r) {
      const std::string name = "c" + std::to_string(c) + "r" + std::to_string(r);
      EXPECT_EQ(Get(HKEY_CURRENT_USER, "Busy", name.c_str()), "1:x\0"s) << name;
    }
  }
}

}  // namespace
