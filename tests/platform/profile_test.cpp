/*
 * Tests the INI-style profile readers against small files written for each case. The Profile
 * fixture gives each test a fresh temporary folder, removed afterwards, and saves the drive root
 * so a test that moves it cannot affect the next. Cases cover value lookup and its fallback,
 * cutting to the caller's buffer, the NUL-separated lists returned for a null section or key,
 * integer parsing, rereading at each call, drive-letter paths, malformed files and files that are
 * not regular.
 */
#include "platform/system/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/drive_paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Padded key and value, paired and mismatched quotes, empty and missing values, a duplicate key,
// an indented comment, a semicolon inside a value, a section named again in other case, and a
// header with spaces inside the brackets.
const std::string kSettings =
    "; leading comment\n"
    "[General]\n"
    "Name = Demo Value  \n"
    "Quoted=\"  spaced  \"\n"
    "Single='x'\n"
    "Mismatched=\"abc'\n"
    "Empty=\n"
    "NoValue\n"
    "Count=42\n"
    "Dup=first\n"
    "Dup=second\n"
    "  ;Hidden=yes\n"
    "Inline=a ; not a comment\n"
    "[general]\n"
    "Late=1\n"
    "[ Other ]\n"
    "Name=other\n";

class Profile : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the pattern becomes the new folder's path.
    std::string pattern = (fs::temp_directory_path() / "profile_test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    saved_root_ = GetDriveRoot();
  }
  void TearDown() override {
    SetDriveRoot(saved_root_);
    fs::remove_all(dir_);
  }

  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    return path.string();
  }

  fs::path dir_;
  std::string saved_root_;
};

struct Result {
  DWORD count;
  std::string text;  // the whole buffer up to the count plus two characters
};

TEST_F(Profile, ValueLookups) {
  const std::string file = Write("settings.ini", kSettings);
  struct Case {
    const char* section;
    const char* key;
    const char* fallback;
    const char* expected;
  } cases[] = {
      {"General", "Name", "def", "Demo Value"},
      {"GENERAL", "nAmE", "def", "Demo Value"},
      {"General", "Quoted", "def", "  spaced  "},
      {"General", "Single", "def", "x"},
      {"General", "Mismatched", "def", "\"abc'"},
      {"General", "Empty", "def", ""},
      {"General", "NoValue", "def", "def"},
      {"General", "Dup", "def", "first"},
      {"General", "Hidden", "def", "def"},
      {"General", ";Hidden", "def", "def"},
      {"General", "Inline", "def", "a ; not a comment"},
      {"General", "Late", "def", "1"},
      {"Other", "Name", "def", "other"},
      {"Other", "Count", "def", "def"},
      {"Missing", "Name", "def", "def"},
      {"General", "Missing", "def  \t", "def"},
      {"General", "Missing", "  def", "  def"},
      {"General", "Missing", nullptr, ""},
  };
  // The count equals the expected length, without the NUL. Section and key match in any case,
  // outer spaces of the value are trimmed, quotes go only when they pair, the first Dup wins, the
  // indented ";Hidden" line is a comment, [general] adds Late to [General], "[ Other ]" is found
  // as Other, and a fallback loses trailing but keeps leading spaces.
  for (const Case& c : cases) {
    char buffer[64];
    const DWORD count =
        GetPrivateProfileStringA(c.section, c.key, c.fallback, buffer, sizeof buffer, file.c_str());
    EXPECT_STREQ(buffer, c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(count, std::string(c.expected).size()) << c.section << "/" << c.key;
  }

  char buffer[16];
  const std::string missing = (dir_ / "missing.ini").string();
  // A missing file or a null file name gives the fallback, 8 characters with no NUL counted; a
  // null buffer gives 0 even for a key that exists.
  EXPECT_EQ(GetPrivateProfileString("General", "Name", "fallback", buffer, 16, missing.c_str()), 8u);
  EXPECT_STREQ(buffer, "fallback");
  EXPECT_EQ(GetPrivateProfileString("General", "Name", "fallback", buffer, 16, nullptr), 8u);
  EXPECT_EQ(GetPrivateProfileString("General", "Name", "x", nullptr, 16, file.c_str()), 0u);
}

TEST_F(Profile, ValuesAndDefaultsAreCutAtTheBuffer) {
  const std::string file = Write("settings.ini", kSettings);
  struct Case {
    const char* key;
    DWORD size;
    const char* expected;
  } cases[] = {
      {"Name", 1, ""},          {"Name", 5, "Demo"},           {"Name", 10, "Demo Valu"},
      {"Name", 11, "Demo Value"}, {"Name", 12, "Demo Value"},   {"Missing", 4, "def"},
      {"Missing", 3, "de"},     {"Missing", 1, ""},
  };
  // The count is what was copied: size 5 holds "Demo" and its NUL, count 4; size 1 holds only the
  // NUL. The fallback is cut the same way, and buffer[size] must keep its 'X'.
  for (const Case& c : cases) {
    char buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), 'X');
    const DWORD count =
        GetPrivateProfileStringA("General", c.key, "def", buffer, c.size, file.c_str());
    EXPECT_STREQ(buffer, c.expected) << c.key << " " << c.size;
    EXPECT_EQ(count, std::strlen(c.expected)) << c.key << " " << c.size;
    EXPECT_EQ(buffer[c.size], 'X') << "wrote past the buffer: " << c.key << " " << c.size;
  }
}

// The buffer as the caller sees it: `size` characters, "X" where nothing was written.
std::string ListCall(const char* section, DWORD size, const std::string& file, DWORD* count) {
  // One byte beyond size, so a write past the buffer would overwrite the last 'X'.
  std::string buffer(size + 1, 'X');
  *count = GetPrivateProfileStringA(section, nullptr, "def", buffer.data(), size, file.c_str());
  return buffer;
}

TEST_F(Profile, SectionAndKeyListsAreDoubleNulTerminated) {
  const std::string file =
      Write("lists.ini", "[One]\na=1\nbb=2\nA=3\n[Two]\nc=3\n[one]\nd=4\n[]\n=5\n");
  struct Case {
    const char* section;
    DWORD size;
    DWORD count;
    std::string buffer;
  } cases[] = {
      // All sections, once each, in file order: "One\0Two\0" is 8 characters.
      {nullptr, 20, 8, "One\0Two\0\0XXXXXXXXXXXX"s},
      {nullptr, 9, 8, "One\0Two\0\0X"s},
      {nullptr, 8, 6, "One\0Tw\0\0X"s},
      {nullptr, 7, 5, "One\0T\0\0X"s},
      {nullptr, 6, 4, "One\0\0\0X"s},
      {nullptr, 2, 0, "\0\0X"s},
      {nullptr, 1, 0, "\0X"s},
      // Keys of both [One] and [one]; "A" repeats "a".
      {"ONE", 20, 7, "a\0bb\0d\0\0XXXXXXXXXXXXX"s},
      {"ONE", 5, 3, "a\0b\0\0X"s},
      {"Missing", 8, 0, "\0\0XXXXXXX"s},
  };
  // Sections One, Two, one and an empty name: [one] merges into One and the empty name is not
  // listed. When the list does not fit, the last name is cut so two NULs still end the buffer and
  // the count is size - 2: size 8 gives "One\0Tw\0\0", count 6; size 6 gives "One\0\0\0", count 4.
  for (const Case& c : cases) {
    DWORD count = 0;
    EXPECT_EQ(ListCall(c.section, c.size, file, &count), c.buffer)
        << (c.section ? c.section : "(sections)") << " " << c.size;
    EXPECT_EQ(count, c.count) << (c.section ? c.section : "(sections)") << " " << c.size;
  }

  DWORD count = 0;
  const std::string missing = (dir_ / "missing.ini").string();
  // A missing file lists nothing: only the two ending NULs and a count of 0.
  EXPECT_EQ(ListCall(nullptr, 4, missing, &count), "\0\0XXX"s);
  EXPECT_EQ(count, 0u);
}

TEST_F(Profile, IntegerValues) {
  const std::string file = Write("numbers.ini",
                                 "[N]\nCount=42\nSigned=-5\nPlus=+3\nTail=12abc\nWord=abc\n"
                                 "Empty=\nQuoted=\"7\"\nHuge=4294967297\n");
  struct Case {
    const char* key;
    UINT expected;
  } cases[] = {
      {"count", 42},  {"Signed", 0xFFFFFFFBu}, {"Plus", 3}, {"Tail", 12},  {"Word", 0},
      {"Empty", 77},  {"Quoted", 7},           {"Huge", 1}, {"Missing", 77},
  };
  // Values parse as an optional sign and leading decimal digits, wrapped to UINT: -5 gives
  // 0xFFFFFFFB, 4294967297 gives 1, "12abc" gives 12 and "abc" 0; only a missing or empty value
  // gives the default.
  for (const Case& c : cases) {
    EXPECT_EQ(GetPrivateProfileIntA("n", c.key, 77, file.c_str()), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileIntA("Missing", "Count", -1, file.c_str()), 0xFFFFFFFFu);
  EXPECT_EQ(GetPrivateProfileIntA("N", "Count", 9, (dir_ / "none.ini").c_str()), 9u);
}

TEST_F(Profile, FileIsReadAfreshAtEveryCall) {
  const std::string file = Write("fresh.ini", "[S]\nk=old\n");
  char buffer[16];
  // The second call must see the rewritten file, so nothing read is kept between calls.
  GetPrivateProfileString("S", "k", "", buffer, 16, file.c_str());
  EXPECT_STREQ(buffer, "old");
  Write("fresh.ini", "[S]\nk=new\n");
  GetPrivateProfileString("S", "k", "", buffer, 16, file.c_str());
  EXPECT_STREQ(buffer, "new");
}

TEST_F(Profile, DrivePathsReadBelowTheDriveRoot) {
  Write("drives/c/Program Files/App/custom.ini", "[Names]\nP7=Seventh\n");
  SetDriveRoot((dir_ / "drives").string());
  char buffer[16];
  // The drive letter maps to its lowercase folder under the root, and backslashes to path
  // separators.
  EXPECT_EQ(GetPrivateProfileString("Names", "P7", "", buffer, 16,
                                    "C:\\Program Files\\App\\custom.ini"),
            7u);
  EXPECT_STREQ(buffer, "Seventh");
  // A path with a ".." step gets the fallback although it would lead to the same file.
  EXPECT_EQ(GetPrivateProfileString("Names", "P7", "none", buffer, 16,
                                    "C:\\..\\c\\Program Files\\App\\custom.ini"),
            4u);
}

TEST_F(Profile, OddFilesNeverCrash) {
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  const std::string long_value(3 * 1024 * 1024, 'x');
  struct Case {
    const char* name;
    std::string content;
    const char* key;
    const char* expected;
  } cases[] = {
      {"crlf.ini", "[S]\r\nk=v\r\n", "k", "v"},
      {"bom.ini", "\xEF\xBB\xBF[S]\nk=v\n", "k", "v"},
      {"nul.ini", "[S]\nk=ab\0cd\nm=\0\n"s, "k", "ab"},
      {"nul-key.ini", "[S]\n\0k=zz\nk=v\n"s, "k", "v"},
      {"no-newline.ini", "[S]\nk=v", "k", "v"},
      {"junk.ini", junk + "\n[S]\nk=v\n", "k", "v"},
      {"long.ini", "[S]\nbig=" + long_value + "\nk=v\n", "k", "v"},
      {"long-value.ini", "[S]\nbig=" + long_value + "\n", "big", "xxxxxxxxxxxxxxx"},
      {"unclosed.ini", "[S\nk=v\n", "k", "v"},
      {"empty.ini", "", "k", "def"},
  };
  // Each value must be found despite the oddity: CRLF endings, a UTF-8 byte order mark, a NUL that
  // ends the value, a line opening with NUL, no final newline, leading junk, a 3 MiB line, an
  // unclosed header; the 3 MiB value is cut to 15 characters. The list calls only have to return.
  for (const Case& c : cases) {
    const std::string file = Write(c.name, c.content);
    char buffer[16];
    GetPrivateProfileString("S", c.key, "def", buffer, 16, file.c_str());
    EXPECT_STREQ(buffer, c.expected) << c.name;
    char list[64];
    GetPrivateProfileString(nullptr, nullptr, "", list, 64, file.c_str());
    GetPrivateProfileString("S", nullptr, "", list, 64, file.c_str());
  }
}

TEST_F(Profile, OnlyRegularFilesAreRead) {
  const std::string fifo = (dir_ / "fifo.ini").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  char buffer[16];
  // Reading a FIFO without a writer would block forever.
  EXPECT_EQ(GetPrivateProfileString("S", "k", "def", buffer, 16, fifo.c_str()), 3u);
  // A directory and /dev/zero likewise give the fallback "def", count 3, instead of being read.
  EXPECT_EQ(GetPrivateProfileString("S", "k", "def", buffer, 16, dir_.c_str()), 3u);
  EXPECT_EQ(GetPrivateProfileString("S", "k", "def", buffer, 16, "/dev/zero"), 3u);
  EXPECT_STREQ(buffer, "def");
}

}  // namespace
