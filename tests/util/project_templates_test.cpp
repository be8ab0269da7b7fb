/*
 * Tests the project template list read from a "Templates.ini" file, and the per-template files and
 * default template kept under the product's "Templates" key. The ini file's folder is named in the
 * configuration key. The fixture extends the machine registry fixture: each test gets a fresh
 * temporary folder, and the drive root points into it, so "c:\\Templates" maps to a local folder
 * there. TearDown restores the saved drive root before removing the folder. WriteIni rewrites both
 * the registry value and the file, so each loop case replaces the previous ini.
 */
#include "util/project_templates.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/system/drive_paths.h"
#include "tests/util/machine_registry_fixture.h"
#include "util/registry_configuration.h"

namespace {

using machine_registry_test::MachineRegistry;
using machine_registry_test::RegistryValue;
using machine_registry_test::Text;

// Each template name has its own subkey here, holding "Template File" and "HTML File".
const std::string kTemplatesKey = std::string(kProductKey) + "\\Templates";

class ProjectTemplates : public MachineRegistry {
 protected:
  void SetUp() override {
    MachineRegistry::SetUp();
    // mkdtemp fills in the XXXXXX in place, which is why it needs a writable buffer; it returns
    // null on failure.
    std::string pattern = testing::TempDir() + "project_templates_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The drive root is saved before it is changed so that TearDown can put it back for the tests
    // that follow.
    saved_drive_root_ = GetDriveRoot();
    SetDriveRoot(dir_ + "/drives");
    // WriteIni's SetValue writes its "Templates Dir" value into this key.
    CreateKey(kConfigurationKey);
  }
  void TearDown() override {
    SetDriveRoot(saved_drive_root_);
    std::filesystem::remove_all(dir_);
    MachineRegistry::TearDown();
  }

  // Writes "Templates.ini" into `folder` and names the folder in the configuration.
  void WriteIni(const std::string& entries, const std::string& folder = "c:\\Templates") {
    SetValue(kConfigurationKey, "Templates Dir", REG_SZ, Text(folder));
    // MapDrivePath turns the drive-letter folder into a path under the drive root set in SetUp.
    const std::string local = MapDrivePath(folder);
    std::filesystem::create_directories(local);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any read.
    std::ofstream(local + "/Templates.ini") << "[Templates]\n" << entries;
  }

  std::string dir_;
  std::string saved_drive_root_;
};

TEST_F(ProjectTemplates, EntriesSplitAtTheirSemicolons) {
  // An entry is name;folder;help. A missing help becomes "NoDocumentation.htm", and text after the
  // second semicolon stays whole ("a;b"). An empty name is accepted, but a missing or empty folder
  // makes GetTemplate return FALSE with every output emptied.
  struct Case {
    const char* entry;
    BOOL expected;
    const char* name;
    const char* folder;
    const char* help;
  } cases[] = {
      {"Demo;C:\\Templates\\Demo", TRUE, "Demo", "C:\\Templates\\Demo", "NoDocumentation.htm"},
      {"Demo;C:\\T;Demo.htm", TRUE, "Demo", "C:\\T", "Demo.htm"},
      {"Demo;C:\\T;a;b", TRUE, "Demo", "C:\\T", "a;b"},
      {";C:\\T", TRUE, "", "C:\\T", "NoDocumentation.htm"},
      {"Demo;", FALSE, "", "", ""},
      {"Demo", FALSE, "", "", ""},
      {"", FALSE, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    WriteIni(std::string("1=") + c.entry + "\n");
    // Outputs start as "x" so the FALSE cases show they are cleared, not left as they were.
    std::string name = "x", folder = "x", help = "x";
    EXPECT_EQ(GetTemplate(1, &name, &folder, &help), c.expected);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(help, c.help);
  }
}

TEST_F(ProjectTemplates, TemplateZeroIsBuiltInAndListedNowhere) {
  std::string name, folder, help;
  // Template 0 is answered with no ini file at all.
  EXPECT_EQ(GetTemplate(0, &name, &folder, &help), TRUE);  // no ini file at all
  EXPECT_EQ(name, "Empty Project");
  EXPECT_EQ(folder, "");
  EXPECT_EQ(help, "Blank.htm");
  EXPECT_EQ(GetTemplate(1, &name, &folder, &help), FALSE);

  WriteIni("Count=1\n1=Demo;/t/demo\n");
  // FindTemplate looks only at numbered ini entries, so the built-in name is not found.
  EXPECT_EQ(FindTemplate("Empty Project", &folder, &help), -1);
}

TEST_F(ProjectTemplates, FindTemplateMatchesExactlyWithinTheCount) {
  // Count=4 limits the search to entries 1 to 4: entry 2 has no folder, and entry 5 lies past the
  // count.
  WriteIni("Count=4\n1=First;/t/1\n2=Bad;\n3=Second;/t/2;two.htm\n4=Last;/t/4\n5=Beyond;/t/5\n");
  std::string folder, help;
  EXPECT_EQ(FindTemplate("Second", &folder, &help), 3);
  EXPECT_EQ(folder, "/t/2");
  EXPECT_EQ(help, "two.htm");
  EXPECT_EQ(FindTemplate("second", &folder, &help), -1);  // case counts
  EXPECT_EQ(FindTemplate("Beyond", &folder, &help), -1);  // past Count
  // After a failed search the outputs hold the last entry read, entry 4, so callers must test for
  // -1 rather than trust the outputs.
  EXPECT_EQ(folder, "/t/4");                              // the last entry read
  EXPECT_EQ(help, "NoDocumentation.htm");

  struct Case {
    const char* count;
    int expected;
  } counts[] = {{"-5", -1}, {"abc", -1}, {"20000", 10000}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.count);
    WriteIni(std::string("Count=") + c.count + "\n10000=Edge;/t/e\n10001=Far;/t/f\n");
    EXPECT_EQ(FindTemplate("Edge", &folder, &help), c.expected);
    EXPECT_EQ(FindTemplate("Far", &folder, &help), -1);
  }
}

TEST_F(ProjectTemplates, TemplateFilesComeFromTheTemplatesKey) {
  std::string file = "x", help = "x";
  // With no Demo key, every call fails, and neither setter creates the key.
  EXPECT_EQ(GetTemplateFiles("Demo", &file, &help), FALSE);
  EXPECT_EQ(SetTemplateFiles("Demo", "demo.gpj", "demo.htm"), FALSE);  // keys are never made
  EXPECT_EQ(SetDefaultTemplate("Demo"), FALSE);

  const std::string demo_key = kTemplatesKey + "\\Demo";
  CreateKey(demo_key);
  SetValue(demo_key, "HTML File", REG_SZ, Text("only.htm"));
  // "HTML File" alone is not enough; "Template File" must be present.
  EXPECT_EQ(GetTemplateFiles("Demo", &file, &help), FALSE);  // no "Template File"

  SetValue(demo_key, "Template File", REG_SZ, Text("demo.gpj"));
  // A non-string "HTML File" is ignored, and the help falls back to "NoDocumentation.htm".
  SetValue(demo_key, "HTML File", REG_DWORD, {1, 0, 0, 0});
  EXPECT_EQ(GetTemplateFiles("Demo", &file, &help), TRUE);
  EXPECT_EQ(file, "demo.gpj");
  EXPECT_EQ(help, "NoDocumentation.htm");

  EXPECT_EQ(SetTemplateFiles("Demo", "new.gpj", "new.htm"), TRUE);
  EXPECT_EQ(RawValue(demo_key, "Template File"), (RegistryValue{REG_SZ, Text("new.gpj")}));
  EXPECT_EQ(GetTemplateFiles("Demo", &file, &help), TRUE);
  EXPECT_EQ(help, "new.htm");

  std::string name = "x";
  // With no default stored, the call returns FALSE and clears the name.
  EXPECT_EQ(GetDefaultTemplate(&name), FALSE);
  EXPECT_EQ(name, "");
  EXPECT_EQ(SetDefaultTemplate("Demo"), TRUE);
  EXPECT_EQ(GetDefaultTemplate(&name), TRUE);
  EXPECT_EQ(name, "Demo");
}

}  // namespace
