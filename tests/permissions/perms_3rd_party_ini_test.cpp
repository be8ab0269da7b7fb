// The custom-project set with its installation's ini file below a test home's drive folder: the
// file's place from the host's registry, the levels' display names with their key-name
// fallback, and help by address before help files, read afresh at every request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/help_service.h"
#include "idl/zar_ac_perms_3rd_party.h"
#include "permissions/custom_projects_ini.h"
#include "permissions/perms_3rd_party.h"
#include "platform/registry/registry.h"
#include "platform/system/drive_paths.h"
#include "tests/host/store_fixture.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

constexpr char kProductKey[] = "SOFTWARE\\Corvel\\Tessary\\Gardix";
// Where the ini file lies below a root folder; these names are the same in every language.
constexpr char kIniBelowRoot[] = "/Config/CustomProjects.ini";
constexpr char kDefaultRoot[] = "/drives/c/Program Files/Quillon Brevant";

constexpr char kIniWithUrls[] =
    "[Permission Names]\n"
    "OCPerms7=Approve Drawings\n"
    "[Help]\n"
    "HelpURL=https://help.example/custom\n"
    "CompanionHelpURL=https://help.example/companion\n"
    "OCPerms7CHURL=https://help.example/level7\n"
    "OCPerms0CHURL=https://help.example/level0\n"
    "OCPerms51CHURL=https://help.example/level51\n";

void SetRootDir(const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, REG_OPTION_VOLATILE,
                           KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, "RootDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

void RemoveRootDir() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteValue(key, "RootDir");
  RegCloseKey(key);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

class Perms3rdPartyIni : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    saved_drive_root_ = GetDriveRoot();
    SetDriveRoot(home_.path() + "/drives");
    RemoveRootDir();
    ASSERT_EQ(TestParent::CreateObject(&parent_), S_OK);
  }
  void TearDown() override {
    for (ComPtr<Perms3rdParty>& set : sets_) set->Shutdown();
    RemoveRootDir();
    SetDriveRoot(saved_drive_root_);
  }

  // A set attached to its node, which fixes where its ini file is.
  Perms3rdParty* AttachedSet() {
    ComPtr<Perms3rdParty>& set = sets_.emplace_back();
    EXPECT_EQ(Perms3rdParty::CreateObject(&set), S_OK);
    EXPECT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
    return set.Get();
  }
  std::string DefaultIni() const { return home_.path() + kDefaultRoot + kIniBelowRoot; }

  host_test::HomeFolder home_;
  std::string saved_drive_root_;
  ComPtr<TestParent> parent_;
  std::vector<ComPtr<Perms3rdParty>> sets_;
};

// The display name of `id`, or "(none)" when the set gives none.
std::u16string PropertyName(Perms3rdParty* set, DISPID id) {
  Bstr text;
  LONG given = 7;
  EXPECT_EQ(set->GetCustomPropertyName(nullptr, id, text.Out(), &given), S_OK);
  if (given == 0) {
    EXPECT_TRUE(text.IsNull());
    return u"(none)";
  }
  EXPECT_EQ(given, 1);
  return std::u16string(text.View());
}

TEST_F(Perms3rdPartyIni, NamesComeFromTheIniFileOrFallBackToTheKeyName) {
  WriteFile(DefaultIni(),
            "[Permission Names]\nOCPerms7=Approve Drawings\nOCPerms8=\nOCPerms50=Last\n");
  Perms3rdParty* set = AttachedSet();
  const struct {
    DISPID id;
    std::u16string name;
  } cases[] = {
      {0, u"Name"},   {1, u"OCPerms1"},  {7, u"Approve Drawings"}, {8, u"OCPerms8"},
      {50, u"Last"},  {51, u"(none)"},   {-1, u"(none)"},
  };
  for (const auto& c : cases) EXPECT_EQ(PropertyName(set, c.id), c.name) << c.id;

  // The file is read at every request: an edit shows at once, a removal too.
  WriteFile(DefaultIni(), "[Permission Names]\nOCPerms7=Check Drawings\n");
  EXPECT_EQ(PropertyName(set, 7), u"Check Drawings");
  std::filesystem::remove(DefaultIni());
  EXPECT_EQ(PropertyName(set, 7), u"OCPerms7");
}

TEST_F(Perms3rdPartyIni, TheRootFolderComesFromTheRegistryWithItsBackslash) {
  const std::string posix = home_.path() + "/posix";
  const struct {
    const char* value;  // null: no value
    std::string root;
    std::string ini;  // where that root's ini file lies here
  } cases[] = {
      {nullptr, "C:\\Program Files\\Quillon Brevant\\", DefaultIni()},
      {"", "C:\\Program Files\\Quillon Brevant\\", DefaultIni()},
      {"D:\\Gardix", "D:\\Gardix\\", home_.path() + "/drives/d/Gardix" + kIniBelowRoot},
      {"D:\\Gardix\\", "D:\\Gardix\\", home_.path() + "/drives/d/Gardix" + kIniBelowRoot},
      {posix.c_str(), posix + "\\", posix + kIniBelowRoot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "(no value)" : c.value);
    if (c.value == nullptr) {
      RemoveRootDir();
    } else {
      SetRootDir(c.value);
    }
    EXPECT_EQ(GetRootDir(), c.root);
    WriteFile(c.ini, "[Permission Names]\nOCPerms1=Found\n");
    EXPECT_EQ(PropertyName(AttachedSet(), 1), u"Found");
    std::filesystem::remove(c.ini);
  }
}

TEST_F(Perms3rdPartyIni, AnIniPathLongerThanAWindowsPathCountsAsNoFile) {
  // The path is the root, its backslash and "Config\CustomProjects.ini" (25 characters).
  for (size_t length : {259u, 260u}) {
    SCOPED_TRACE(length);
    const size_t folder = length - 26 - home_.path().size() - 1;
    const std::string root = home_.path() + "/" + std::string(folder, 'r');
    SetRootDir(root);
    WriteFile(root + kIniBelowRoot, "[Permission Names]\nOCPerms1=Found\n");
    EXPECT_EQ(PropertyName(AttachedSet(), 1), length == 259 ? u"Found" : u"OCPerms1");
  }
}

TEST_F(Perms3rdPartyIni, TheIniFileIsChosenWhenTheSetIsAttached) {
  WriteFile(home_.path() + "/drives/d/First" + kIniBelowRoot,
            "[Permission Names]\nOCPerms1=First\n");
  WriteFile(home_.path() + "/drives/d/Second" + kIniBelowRoot,
            "[Permission Names]\nOCPerms1=Second\n");
  SetRootDir("D:\\First");
  Perms3rdParty* first = AttachedSet();
  SetRootDir("D:\\Second");
  EXPECT_EQ(PropertyName(first, 1), u"First");
  EXPECT_EQ(PropertyName(AttachedSet(), 1), u"Second");
  // A set never attached, such as a permission query's clone, has no ini file.
  ComPtr<Perms3rdParty> loose;
  ASSERT_EQ(Perms3rdParty::CreateObject(&loose), S_OK);
  EXPECT_EQ(PropertyName(loose.Get(), 1), u"OCPerms1");
}

using Kind = HelpService::Kind;

struct Shown {
  Kind kind;
  std::string file;
  LONG topic;
  LONG command;  // ShowTopic's third argument
  bool operator==(const Shown&) const = default;
};

// Asks `set` for its help, its companion help and that of ids 7, 8, 0 and 51 from the host's
// help service, which can show both topics and addresses; what was shown, in order.
std::vector<Shown> HelpShownBy(Perms3rdParty* set) {
  ComPtr<HelpService> help;
  EXPECT_EQ(HelpService::CreateObject(&help), S_OK);
  IUnknown* object = static_cast<IZARHelp*>(help.Get());
  EXPECT_EQ(set->ShowHelp(object), S_OK);
  EXPECT_EQ(set->ShowCompanionHelp(object), S_OK);
  for (LONG id : {7, 8, 0, 51}) EXPECT_EQ(set->ShowCompanionHelpProp(object, id), S_OK) << id;
  std::vector<Shown> shown;
  for (const HelpService::Request& r : help->requests()) {
    shown.push_back({r.kind, r.file, r.topic, r.command});
  }
  return shown;
}

// 0 and 51 are no levels: nothing is shown for them, whatever the file holds.
TEST_F(Perms3rdPartyIni, WithoutAddressesHelpShowsTheHelpFilesTopic) {
  EXPECT_EQ(HelpShownBy(AttachedSet()),
            (std::vector<Shown>{
                {Kind::kTopic, "lmCustomProjects.chm", 503, 2},
                {Kind::kCompanionTopic, "CHlmCustomProjects.chm", 503, 0},
                {Kind::kCompanionTopic, "CHlmCustomProjects.chm", 503, 0},  // 7
                {Kind::kCompanionTopic, "CHlmCustomProjects.chm", 503, 0},  // 8
            }));
}

TEST_F(Perms3rdPartyIni, AnAddressInTheIniFileIsShownInsteadOfTheTopic) {
  WriteFile(DefaultIni(), kIniWithUrls);
  EXPECT_EQ(HelpShownBy(AttachedSet()),
            (std::vector<Shown>{
                {Kind::kUrl, "https://help.example/custom", 0, 0},
                {Kind::kCompanionUrl, "https://help.example/companion", 0, 0},
                {Kind::kCompanionUrl, "https://help.example/level7", 0, 0},
                {Kind::kCompanionTopic, "CHlmCustomProjects.chm", 503, 0},  // 8 has no address
            }));
}

TEST_F(Perms3rdPartyIni, AnAddressFailsWithAHelpObjectThatCannotShowOne) {
  WriteFile(DefaultIni(), kIniWithUrls);
  Perms3rdParty* set = AttachedSet();
  ComPtr<TestHelp> help;  // topics only
  ASSERT_EQ(TestHelp::CreateObject(&help), S_OK);
  IUnknown* object = static_cast<IZARHelp*>(help.Get());
  EXPECT_EQ(set->ShowHelp(object), E_FAIL);
  EXPECT_EQ(set->ShowCompanionHelp(object), E_FAIL);
  EXPECT_EQ(set->ShowCompanionHelpProp(object, 7), E_FAIL);
  EXPECT_TRUE(help->shown.empty());
  // Without an address the topic is shown as ever.
  EXPECT_EQ(set->ShowCompanionHelpProp(object, 8), S_OK);
  ASSERT_EQ(help->shown.size(), 1u);
  EXPECT_EQ(help->shown[0].file, u"CHlmCustomProjects.chm");
  EXPECT_EQ(help->shown[0].topic, 503);
}

}  // namespace
}  // namespace perms_test
