// Module handles: loading by path, symbols, paths of modules and addresses, and the version
// note read from the module files that the build produced.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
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
  char resolved[PATH_MAX];
  const std::string path = BinPath(name);
  return realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

void FunctionInThisExecutable() {}

TEST(Module, LoadsByPathAndCountsLoads) {
  const std::string path = RealBinPath("Gatrix.ENU");
  HMODULE first = LoadLibrary(path.c_str());
  ASSERT_NE(first, nullptr);
  HMODULE second = LoadLibrary(path.c_str());
  EXPECT_EQ(second, first);
  EXPECT_EQ(GetModuleFilePath(first), path);
  EXPECT_NE(GetProcAddress(first, kResourceTableSymbol), nullptr);
  EXPECT_EQ(GetProcAddress(first, "NoSuchSymbol"), nullptr);

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_NE(GetProcAddress(first, kResourceTableSymbol), nullptr);  // one load left
  EXPECT_TRUE(FreeLibrary(first));
  // The handle is spent: it answers nothing and is never freed twice.
  EXPECT_EQ(GetProcAddress(first, kResourceTableSymbol), nullptr);
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetModuleFilePath(first), "");

  HMODULE again = LoadLibrary(path.c_str());
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  FreeLibrary(again);
}

TEST(Module, RefusesWhatCannotBeLoaded) {
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(LoadLibrary(""), nullptr);
  EXPECT_EQ(LoadLibrary(RealBinPath("NoSuchLibrary.ENU").c_str()), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_EQ(GetProcAddress(nullptr, "x"), nullptr);
}

TEST(Module, FindsTheModuleOfAnAddress) {
  HMODULE platform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&LoadLibrary));
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(GetModuleFilePath(platform), RealBinPath("libgatrix_platform.so"));
  EXPECT_EQ(GetModuleHandleFromAddress(reinterpret_cast<const void*>(&FreeLibrary)), platform);

  HMODULE self = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&FunctionInThisExecutable));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleFilePath(self), GetModuleFilePath(nullptr));
  EXPECT_EQ(GetModuleFilePath(nullptr), RealBinPath("platform_tests"));

  EXPECT_EQ(GetModuleHandleFromAddress(nullptr), nullptr);
}

TEST(Module, FileNameIsCutToTheBuffer) {
  HMODULE platform = GetModuleHandleFromAddress(reinterpret_cast<const void*>(&LoadLibrary));
  const std::string path = GetModuleFilePath(platform);
  ASSERT_GT(path.size(), 5u);

  char buffer[PATH_MAX];
  EXPECT_EQ(GetModuleFileName(platform, buffer, sizeof buffer), path.size());
  EXPECT_EQ(std::string(buffer), path);

  char small[6] = "xxxxx";
  EXPECT_EQ(GetModuleFileName(platform, small, sizeof small), sizeof small);
  EXPECT_EQ(std::string(small), path.substr(0, 5));

  EXPECT_EQ(GetModuleFileName(platform, buffer, 0), 0u);
}

TEST(FileVersion, ExtensionAndLanguageLibraryCarryTheSameVersion) {
  char extension[80];
  char language[80];
  ASSERT_TRUE(GetFileVersionString(RealBinPath("Gatrix.so"), "FileVersion", extension, sizeof extension));
  HMODULE module = LoadLibrary(RealBinPath("Gatrix.ENU").c_str());
  ASSERT_NE(module, nullptr);
  ASSERT_TRUE(GetFileVersionString(module, "FileVersion", language, sizeof language));
  FreeLibrary(module);
  EXPECT_STREQ(extension, language);
  EXPECT_TRUE(std::regex_match(extension, std::regex(R"(\d+\.\d+\.\d+)"))) << extension;
}

TEST(FileVersion, MissingNoteOrFileIsAnEmptyVersion) {
  char buffer[80] = "stale";
  // The platform library is built without a version note.
  EXPECT_FALSE(GetFileVersionString(RealBinPath("libgatrix_platform.so"), "FileVersion", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "stale");
  EXPECT_FALSE(GetFileVersionString(RealBinPath("NoSuchFile.so"), "FileVersion", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(GetFileVersionString(RealBinPath(""), "FileVersion", buffer, sizeof buffer));  // a folder
  EXPECT_FALSE(GetFileVersionString(RealBinPath("Gatrix.so"), "ProductName", buffer, sizeof buffer));
  EXPECT_FALSE(GetFileVersionString(RealBinPath("Gatrix.so"), "FileVersion", buffer, 0));
}

TEST(FileVersion, ValueIsCutToTheBuffer) {
  std::string full;
  ASSERT_TRUE(ReadFileVersionValue(RealBinPath("Gatrix.so"), "FileVersion", &full));
  char buffer[4];
  EXPECT_TRUE(GetFileVersionString(RealBinPath("Gatrix.so"), "FileVersion", buffer, sizeof buffer));
  EXPECT_EQ(std::string(buffer), full.substr(0, 3));
}

}  // namespace
