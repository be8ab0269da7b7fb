// Module handles: loading by path, symbols, paths of modules and addresses, and the version
// note read from the module files that the build produced.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <regex>
#include <string>

#include "platform/modules/file_version.h"
#include "platform/modules/module.h"
#include "platform/resources/resource_types.h"
#include "tests/support/bin_path.h"

namespace {

// BinPath resolved, as the module functions answer paths.
std::string RealBinPath(const char* name) {
  // Resolving links makes the expected path comparable with the resolved paths the module
  // functions return; when realpath fails, as for a file that does not exist, the unresolved path
  // is used.
  char resolved[PATH_MAX];
  const std::string path = BinPath(name);
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

void FunctionInThisExecutable() {}

TEST(Module, LoadsByPathAndCountsLoads) {
  const std::string path = RealBinPath("Gatrix.ENU");
  HMODULE first = LoadLibrary(path.c_str());
  ASSERT_NE(first, nullptr);
  // A second load of the same path returns the same handle and adds a load rather than a new
  // module.
  HMODULE second = LoadLibrary(path.c_str());
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetModuleFilePath(first), path);
  EXPECT_NE(GetProcAddress(first, kResourceTableSymbol), nullptr);
  EXPECT_EQ(GetProcAddress(first, "NoSuchSymbol"), nullptr);

  // Each FreeLibrary drops one load, so after the first of two the symbol is still found.
  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_NE(GetProcAddress(first, kResourceTableSymbol), nullptr);  // one load left
  EXPECT_TRUE(FreeLibrary(first));
  // The handle is spent: it answers nothing and is never freed twice.
  EXPECT_EQ(GetProcAddress(first, kResourceTableSymbol), nullptr);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetModuleFilePath(first), "");

  // Loading again after the last free gives a new handle, not the spent one.
  HMODULE again = LoadLibrary(path.c_str());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  FreeLibrary(again);
}

TEST(Module, RefusesWhatCannotBeLoaded) {
  // Null, empty and nonexistent paths all fail without a handle, and a null handle is refused by
  // the other calls.
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(""), nullptr);
  EXPECT_EQ(LoadLibrary(RealBinPath("NoSuchLibrary.ENU").c_str()), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
}

TEST(Module, FindsTheModuleOfAnAddress) {
  // An address inside the platform library resolves to that library, and any other of its
  // functions to the same handle.
  HMODULE platform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&LoadLibrary));
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(GetModuleFilePath(platform), RealBinPath("libgatrix_platform.so"));
  EXPECT_EQ(GetModuleHandleFromAddress(reinterpret_cast<const void*>(&FreeLibrary)), platform);

  // A function of the test executable resolves to the executable, whose path is also what a null
  // handle answers.
  HMODULE self = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&FunctionInThisExecutable));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleFilePath(self), GetModuleFilePath(nullptr));
  EXPECT_EQ(GetModuleFilePath(nullptr), RealBinPath("platform_tests"));

  EXPECT_EQ(GetModuleHandleFromAddress(nullptr), nullptr);
}

TEST(FileVersion, ExtensionAndLanguageLibraryCarryTheSameVersion) {
  std::string extension = "stale";
  std::string language = "stale";
  // The extension and its language library must both carry a FileVersion, equal and made of three
  // dotted numbers.
  ASSERT_TRUE(ReadFileVersionValue(RealBinPath("Gatrix.so"), "FileVersion", &extension));
  ASSERT_TRUE(ReadFileVersionValue(RealBinPath("Gatrix.ENU"), "FileVersion", &language));
  EXPECT_EQ(extension, language);
  EXPECT_TRUE(std::regex_match(extension, std::regex(R"(\d+\.\d+\.\d+)"))) << extension;
}

TEST(FileVersion, MissingNoteOrFileIsAnEmptyVersion) {
  const struct {
    const char* file;
    const char* key;
  } cases[] = {
      {"libgatrix_platform.so", "FileVersion"},  // built without a version note
      {"NoSuchFile.so", "FileVersion"},
      {"", "FileVersion"},  // a folder
      {"Gatrix.so", "ProductName"},
  };
  // Each failure also clears the output, so the stale text must be gone.
  for (const auto& c : cases) {
    std::string value = "stale";
    EXPECT_FALSE(ReadFileVersionValue(RealBinPath(c.file), c.key, &value)) << c.file;
    EXPECT_EQ(value, "") << c.file;
  }
}

}  // namespace
