// What the extension's registration writes, against the hand-written REGEDIT4 file of every
// class and the type library, and what its removal leaves behind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/system/locale.h"
#include "tests/module/extension_files.h"

namespace {

// Each section's value lines, by key; the order of keys and of values does not matter.
using Sections = std::map<std::string, std::set<std::string>>;

// Blank lines, ';' comment lines and the REGEDIT4 header are skipped. A "[...]" line becomes the
// current key without its brackets, and each later line is added to that key's value set. Indexing
// the map on a header creates the key even when no values follow, so a key with no values still
// counts as present. Value lines that come before any header are filed under the empty key.
Sections ReadSections(const std::string& text) {
  Sections sections;
  std::istringstream lines(text);
  std::string line;
  std::string key;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == ';' || line == "REGEDIT4") continue;
    if (line.front() == '[' && line.back() == ']') {
      key = line.substr(1, line.size() - 2);
      sections[key];
    } else {
      sections[key].insert(line);
    }
  }
  return sections;
}

// Each search restarts after the inserted text. If the replacement contains the searched text,
// that inserted copy is not matched again, so the loop ends. Example: replacing "a" with "aa" in
// "a" gives "aa", and the next search starts at index 2.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The comparison runs both ways. A missing key is reported and skipped, so its values are not
// compared. A key present in both has its value sets compared. A key found only in actual is
// reported as unexpected.
void ExpectSameSections(const Sections& expected, const Sections& actual) {
  for (const auto& [key, values] : expected) {
    auto found = actual.find(key);
    if (found == actual.end()) {
      ADD_FAILURE() << "missing key [" << key << "]";
      continue;
    }
    EXPECT_EQ(found->second, values) << "values of [" << key << "]";
  }
  for (const auto& [key, values] : actual) {
    EXPECT_TRUE(expected.count(key)) << "unexpected key [" << key << "]";
  }
}

class Registration : public testing::Test {
 protected:
  // The user locale is fixed and the module is copied with its .ENU library into a temporary bin
  // directory. The registry is cleared and bound to registry.reg there, so each test starts from
  // the same state and leaves nothing behind.
  void SetUp() override {
    SetUserLocaleForTesting(0x0409);
    const std::string bin = dir_.MakeDir("bin");
    module_path_ = bin + "/Gatrix.so";
    CopyFileTo(BinPath("Gatrix.so"), module_path_);
    CopyFileTo(BinPath("Gatrix.ENU"), bin + "/Gatrix.ENU");
    registry_file_ = dir_.path() + "/registry.reg";
    RegistryClear();
    ASSERT_EQ(RegistryLoadFile(registry_file_), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegistryClear();
    ResetUserLocaleForTesting();
  }

  // Saving and re-reading the file makes the comparison see exactly what would be persisted. Key
  // and value order play no part, because sections are sets.
  Sections SavedSections() {
    EXPECT_EQ(RegistrySaveFile(), ERROR_SUCCESS);
    return ReadSections(ReadFileText(registry_file_));
  }

  // $MODULE_DIR$ becomes the temporary directory plus "/bin/" (with the trailing slash). $MODULE$
  // becomes the full copied module path, so the golden file matches this run's paths.
  Sections Golden() const {
    std::string text = ReadFileText(std::string(GATRIX_MODULE_TEST_DATA) +
                                    "/registered_classes.reg");
    text = ReplaceAll(text, "$MODULE_DIR$", dir_.path() + "/bin/");
    return ReadSections(ReplaceAll(text, "$MODULE$", module_path_));
  }

  TempDir dir_;
  std::string module_path_;
  std::string registry_file_;
};

TEST_F(Registration, WritesEveryClassAndTheTypeLibrary) {
  LoadedExtension extension(module_path_);
  ASSERT_EQ(extension.RegisterServer(), S_OK);
  const Sections golden = Golden();
  // HKCR\CLSID, nine keys per class, the CLSID key of the 11 form-B ProgIDs, the type library.
  ASSERT_EQ(golden.size(), 1u + 32 * 9 + 11 + 7);
  // By the count above, that is 1 + 288 + 11 + 7 = 307 sections, and each must match the saved
  // registry, key for key.
  ExpectSameSections(golden, SavedSections());
}

// One of the extension's keys is removed by hand and a foreign CLSID subkey is added, then
// unregistration runs twice. Both calls must succeed. The only keys left should be the
// type-library keys, the bare CLSID key and the foreign subkey.
TEST_F(Registration, RemovalLeavesTheTypeLibraryAndTheClsidKey) {
  LoadedExtension extension(module_path_);
  ASSERT_EQ(extension.RegisterServer(), S_OK);
  // A key that is already gone is no fault.
  ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "ZARGatrix.ZARGatrix.1"), ERROR_SUCCESS);
  // Keys that are not the extension's stay.
  HKEY other = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-000000000001}", 0,
                           nullptr, 0, KEY_WRITE, nullptr, &other, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(other);

  EXPECT_EQ(extension.UnregisterServer(), S_OK);
  // Running unregistration a second time, with its keys already gone, still returns S_OK.
  EXPECT_EQ(extension.UnregisterServer(), S_OK);

  Sections expected;
  // From the golden sections, only the TypeLib keys and HKCR\CLSID itself are kept as the expected
  // survivors.
  for (const auto& [key, values] : Golden()) {
    if (key.starts_with("HKEY_CLASSES_ROOT\\TypeLib") || key == "HKEY_CLASSES_ROOT\\CLSID") {
      expected[key] = values;
    }
  }
  // Indexing adds the foreign key as a section with no values, which is how ReadSections reports
  // it.
  expected["HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-000000000001}"];
  ExpectSameSections(expected, SavedSections());
}

}  // namespace
