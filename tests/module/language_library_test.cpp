// Finding the language library: its name rules, the fallbacks to the primary language and to
// English, the version check (logged when the log file exists, shown otherwise), the cut of
// multibyte text and the run-time locale choice.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "module/language_library.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/system/drive_paths.h"
#include "platform/system/locale.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_files.h"

namespace {

// The base name is taken relative to the module's folder, each leading "..\\" or "../" climbs one
// folder, and backslashes become slashes. Climbing past the root, or a module path without a
// folder, gives "". A null or empty base uses the module's own name without its extension. For
// example, "/a/b/Gatrix.so" with "..\\..\\Gatrix" climbs from /a/b to "/", giving "/Gatrix.DEU".
TEST(LanguageLibraryPath, FollowsTheNameRules) {
  const struct {
    const char* module;
    const char* base;
    const char* expected;
  } cases[] = {
      {"/a/b/Gatrix.so", "Gatrix", "/a/b/Gatrix.DEU"},
      {"/a/b/Gatrix.so", "..\\Gatrix", "/a/Gatrix.DEU"},
      {"/a/b/Gatrix.so", "../Gatrix", "/a/Gatrix.DEU"},
      {"/a/b/Gatrix.so", "..\\..\\Gatrix", "/Gatrix.DEU"},
      {"/a/b/Gatrix.so", "..\\..\\..\\Gatrix", ""},  // above the root
      {"/a/b/Gatrix.so", ".Gatrix", "/a/b/Gatrix.DEU"},  // dots alone climb nothing
      {"/a/b/Gatrix.so", "lang\\Gatrix", "/a/b/lang/Gatrix.DEU"},
      {"/a/b/Gatrix.so", nullptr, "/a/b/Gatrix.DEU"},
      {"/a/b/Gatrix.so", "", "/a/b/Gatrix.DEU"},
      {"/a.d/gatrix", nullptr, "/a.d/gatrix.DEU"},
      {"Gatrix.so", "Gatrix", ""},  // no directory to stand in
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageLibraryPath(c.module, c.base, "DEU"), c.expected)
        << c.module << " + " << (c.base ? c.base : "(null)");
  }
}

// The size counts the terminator, so at most size - 1 bytes are copied, backing off to the start
// of a character. For example, "a" plus a three-byte character in 4 leaves room for 3 bytes, which
// would split the character, so only "a" is kept.
TEST(CopyStringCut, CutsAtACharacterBoundary) {
  const struct {
    const char* text;
    size_t size;
    const char* expected;
  } cases[] = {
      {"abc", 10, "abc"},          {"abc", 4, "abc"},
      {"abcdef", 4, "abc"},        {"a\xC3\xA9", 3, "a"},  // é would lose its trail byte
      {"a\xC3\xA9", 4, "a\xC3\xA9"}, {"a\xE2\x82\xAC" "b", 4, "a"},
      {"a\xE2\x82\xAC" "b", 5, "a\xE2\x82\xAC"}, {"abc", 1, ""},
  };
  for (const auto& c : cases) {
    char buffer[16];
    // The buffer is filled with 'x' so that a missing terminator would show in the comparison.
    std::memset(buffer, 'x', sizeof buffer);
    CopyStringCut(buffer, c.text, c.size);
    EXPECT_STREQ(buffer, c.expected) << c.text << " in " << c.size;
  }
}

class LanguageLibraryLoad : public testing::Test {
 protected:
  // The module copy sits in a temporary bin folder so that the libraries added beside it are
  // found. The drive root is redirected so that the log path lands under the temporary folder.
  void SetUp() override {
    bin_ = dir_.MakeDir("app/bin");
    CopyFileTo(BinPath("Gatrix.so"), bin_ + "/Gatrix.so");
    SetDriveRoot(dir_.MakeDir("drives"));
    RegistryClear();
  }
  void TearDown() override {
    // Frees every module copy and every language library that the tests loaded.
    for (HMODULE module : loaded_) FreeLibrary(module);
    SetDriveRoot("");
    ResetUserLocaleForTesting();
    RegistryClear();
  }

  // Each language library is a copy of the built English one, named after the language it stands
  // for, with its version optionally patched.
  void AddLibrary(const std::string& relative_path, const char* version = nullptr) {
    const std::string path = dir_.path() + "/app/" + relative_path;
    CopyFileTo(BinPath("Gatrix.ENU"), path);
    if (version != nullptr) {
      ASSERT_TRUE(PatchFileVersion(path, version));
    }
  }

  // Loads the module copy only now, after any patch of its version.
  HINSTANCE Load(const char* base_name = "Gatrix") {
    HMODULE module = LoadLibrary((bin_ + "/Gatrix.so").c_str());
    EXPECT_NE(module, nullptr);
    loaded_.push_back(module);
    // The last argument allows the error box; NoLibraryShowsTheErrorWithTheLastPathTried shows
    // that false suppresses it.
    HINSTANCE library = LoadLanguageLibrary(module, base_name, "Caption", true);
    if (library != nullptr) loaded_.push_back(library);
    return library;
  }

  std::string LogFile() const { return dir_.path() + "/drives/c/TQERROR/REGERROR.TXT"; }

  TempDir dir_;
  std::string bin_;
  std::vector<HMODULE> loaded_;
  ScriptedPresenter presenter_;
  // Declared after presenter_, so it is built after it and destroyed before it.
  PresenterScope presenter_scope_{presenter_};
};

TEST_F(LanguageLibraryLoad, PrefersTheUserLanguageThenItsPrimaryLanguageThenEnglish) {
  SetUserLocaleForTesting(0x0C07);  // de_AT: DEA, primary de_DE: DEU
  AddLibrary("bin/Gatrix.ENU");
  AddLibrary("bin/Gatrix.DEU");
  HINSTANCE library = Load();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(GetModuleFilePath(library), bin_ + "/Gatrix.DEU");

  // Once the exact language exists, it wins over the primary language, whose library is still
  // there.
  AddLibrary("bin/Gatrix.DEA");
  library = Load();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(GetModuleFilePath(library), bin_ + "/Gatrix.DEA");

  SetUserLocaleForTesting(0x040C);  // fr_FR: only English is there
  library = Load();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(GetModuleFilePath(library), bin_ + "/Gatrix.ENU");
  // The copies keep the module's version, so no difference is reported.
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(LanguageLibraryLoad, ClimbsOneFolderPerLeadingSeparator) {
  SetUserLocaleForTesting(0x0409);
  AddLibrary("Gatrix.ENU");
  HINSTANCE library = Load("..\\Gatrix");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(GetModuleFilePath(library), dir_.path() + "/app/Gatrix.ENU");
}

TEST_F(LanguageLibraryLoad, NoLibraryShowsTheErrorWithTheLastPathTried) {
  SetUserLocaleForTesting(0x0407);
  EXPECT_EQ(Load(), nullptr);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text,
            "Unable to load language file " + bin_ +
                "/Gatrix.ENU.\nPlease re-install the software.");
  EXPECT_EQ(presenter_.boxes()[0].caption, "Caption");
  EXPECT_EQ(presenter_.boxes()[0].icon, "error");

  HMODULE module = LoadLibrary((bin_ + "/Gatrix.so").c_str());
  loaded_.push_back(module);
  // With the box turned off, the failure adds no second box.
  EXPECT_EQ(LoadLanguageLibrary(module, "Gatrix", "Caption", false), nullptr);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
}

TEST_F(LanguageLibraryLoad, AVersionDifferenceIsShownWhenThereIsNoLog) {
  SetUserLocaleForTesting(0x0409);
  AddLibrary("bin/Gatrix.ENU", "9.9.9");
  // The module says 1.0.0 while the patched library says 9.9.9.
  ASSERT_NE(Load(), nullptr);  // a difference never stops the load
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  const std::string expected = "Language file is a different version.\n\n" + bin_ +
                               "/Gatrix.so:\t1.0.0\n" + bin_ +
                               "/Gatrix.ENU:\t9.9.9\n\nPlease re-install the software.";
  EXPECT_EQ(presenter_.boxes()[0].text, expected);
  EXPECT_EQ(presenter_.boxes()[0].icon, "warning");
  EXPECT_FALSE(std::filesystem::exists(LogFile()));  // the log is never created
}

TEST_F(LanguageLibraryLoad, AVersionDifferenceIsOnlyLoggedWhenTheLogExists) {
  SetUserLocaleForTesting(0x0409);
  AddLibrary("bin/Gatrix.ENU", "9.9.9");
  dir_.MakeDir("drives/c/TQERROR");
  WriteFileText(LogFile(), "earlier\n");
  ASSERT_NE(Load(), nullptr);
  EXPECT_TRUE(presenter_.boxes().empty());
  // The message is appended after the log's earlier content, ending in a newline, and no box is
  // shown.
  EXPECT_EQ(ReadFileText(LogFile()), "earlier\nLanguage file is a different version.\n\n" + bin_ +
                                         "/Gatrix.so:\t1.0.0\n" + bin_ +
                                         "/Gatrix.ENU:\t9.9.9\n\nPlease re-install the "
                                         "software.\n");
}

TEST_F(LanguageLibraryLoad, ALinkInPlaceOfTheLogIsNotFollowed) {
  SetUserLocaleForTesting(0x0409);
  AddLibrary("bin/Gatrix.ENU", "9.9.9");
  dir_.MakeDir("drives/c/TQERROR");
  const std::string target = dir_.path() + "/elsewhere.txt";
  WriteFileText(target, "");
  // The log path is a symbolic link to another file.
  ASSERT_EQ(symlink(target.c_str(), LogFile().c_str()), 0);
  ASSERT_NE(Load(), nullptr);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
  // Nothing is written through the link, and the box is shown in its place.
  EXPECT_EQ(ReadFileText(target), "");
}

TEST_F(LanguageLibraryLoad, VersionsDifferingInLetterCaseAreEqual) {
  SetUserLocaleForTesting(0x0409);
  // The module copy itself is patched, which works only because Load opens it afterwards.
  ASSERT_TRUE(PatchFileVersion(bin_ + "/Gatrix.so", "1.0.a"));
  AddLibrary("bin/Gatrix.ENU", "1.0.A");
  ASSERT_NE(Load(), nullptr);
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(LanguageLibraryLoad, ExemptBaseNamesNeverWarn) {
  SetUserLocaleForTesting(0x0409);
  for (const char* base : {"Corsane", "MyBrindal", "ZPKTools"}) {
    AddLibrary(std::string("bin/") + base + ".ENU", "9.9.9");
    ASSERT_NE(Load(base), nullptr) << base;
  }
  // Only this lowercase name produces a warning, which is the single box counted below.
  AddLibrary("bin/zpk.ENU", "9.9.9");  // the test is case-sensitive
  ASSERT_NE(Load("zpk"), nullptr);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
}

TEST_F(LanguageLibraryLoad, ChoosesTheRuntimeLocaleWithoutChangingTheProcess) {
  SetUserLocaleForTesting(0x0409);
  AddLibrary("bin/Gatrix.ENU");
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(Load(), nullptr);
  // Before any language pack is set in the registry, both categories are English.
  EXPECT_EQ(GetRuntimeLocale().all_categories, "English");
  EXPECT_EQ(GetRuntimeLocale().numeric, "English");

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel\\Tessary\\Installed Products", 0,
                           nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char german[] = "German";
  ASSERT_EQ(RegSetValueEx(key, "Language Pack", 0, REG_SZ, reinterpret_cast<const BYTE*>(german),
                          sizeof german),
            ERROR_SUCCESS);
  RegCloseKey(key);
  ASSERT_NE(Load(), nullptr);
  EXPECT_EQ(GetRuntimeLocale().all_categories, "German");
  // Only the locale for all categories follows the language pack; the numeric locale stays English
  // and the process locale is left unchanged.
  EXPECT_EQ(GetRuntimeLocale().numeric, "English");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
