// The custom-project set attached to a group and edited in the host's inspector: fifty rows in
// level order, named by the installation's ini file; a change by a user with EditGatrix is
// audited with its level's own message and both levels, any other is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "idl/zar_ac_perms_3rd_party.h"
#include "module/resource_strings.h"
#include "permissions/perms_3rd_party.h"
#include "platform/system/drive_paths.h"
#include "platform/text/checked_format.h"
#include "tests/permissions/inspector_fixture.h"

namespace perms_test {
namespace {

class Perms3rdPartyInspector : public PermsInspectorTest {
 protected:
  void SetUp() override {
    saved_drive_root_ = GetDriveRoot();
    SetDriveRoot(home_.path() + "/drives");
    const std::filesystem::path ini =
        home_.path() + "/drives/c/Program Files/Quillon Brevant/Config/CustomProjects.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Permission Names]\nOCPerms14=Release Builds\n";

    ASSERT_NO_FATAL_FAILURE(PermsInspectorTest::SetUp());
    ASSERT_EQ(Perms3rdParty::CreateObject(&set_), S_OK);
    Bstr name(u"Custom Projects");
    ASSERT_EQ(set_->put_Name(name.Get()), S_OK);
    AttachAndShow(static_cast<IZARACPermsObj*>(set_.Get()),
                  static_cast<IZARACPerms3rdParty*>(set_.Get()));
  }
  void TearDown() override {
    PermsInspectorTest::TearDown();
    SetDriveRoot(saved_drive_root_);
  }

  std::string saved_drive_root_;
  ComPtr<Perms3rdParty> set_;
};

TEST_F(Perms3rdPartyInspector, ShowsFiftyLevelsInOrderByTheirIniNames) {
  const std::vector<PropertyInspector::Property>& rows = inspector_->properties();
  ASSERT_EQ(rows.size(), 50u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id, static_cast<DISPID>(i + 1));
    EXPECT_EQ(rows[i].type, VT_I4);
    EXPECT_FALSE(rows[i].read_only);
  }
  EXPECT_EQ(rows[12].name, u"OCPerms13");
  EXPECT_EQ(rows[13].name, u"Release Builds");

  parent_->group = u"Administrators";
  ASSERT_EQ(inspector_->RefreshObject(), S_OK);
  EXPECT_TRUE(inspector_->Find(14)->read_only);
}

TEST_F(Perms3rdPartyInspector, EachChangeIsAuditedWithItsLevelsMessageAndBothLevels) {
  UserMayEdit(true);
  ASSERT_EQ(SetLevel(13, 3), S_OK);  // the last level before the unused message
  ASSERT_EQ(SetLevel(14, 4), S_OK);  // the first after it
  ASSERT_EQ(SetLevel(14, 4), S_OK);  // unchanged: neither asked nor audited
  ASSERT_EQ(SetLevel(50, -2), S_OK);
  LONG level = 0;
  ASSERT_EQ(set_->get_OCPerms14(&level), S_OK);
  EXPECT_EQ(level, 4);
  EXPECT_EQ(AuditMessages(), (std::vector<std::string>{
                                 "Group Engineers: custom-project level 13 changed from 1 to 3.",
                                 "Group Engineers: custom-project level 14 changed from 1 to 4.",
                                 "Group Engineers: custom-project level 50 changed from 1 to -2.",
                             }));
  EXPECT_EQ(manager_->asked.size(), 3u);
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(Perms3rdPartyInspector, EachLevelHasItsOwnMessage) {
  // Messages 5004 to 5016 for levels 1 to 13, 5018 to 5054 for 14 to 50; 5017 is not used.
  std::vector<std::string> expected;
  for (int n = 1; n <= 50; ++n) {
    const int id = n <= 13 ? 5003 + n : 5004 + n;
    expected.push_back(FormatResourceText(LoadResourceString(id), {"Engineers", 1, 9}));
  }
  UserMayEdit(true);
  for (DISPID id = 1; id <= 50; ++id) ASSERT_EQ(SetLevel(id, 9), S_OK) << id;
  EXPECT_EQ(AuditMessages(), expected);
  EXPECT_EQ(expected[13], "Group Engineers: custom-project level 14 changed from 1 to 9.");
}

TEST_F(Perms3rdPartyInspector, AChangeWithoutEditGatrixIsRefusedAndTheLevelKept) {
  UserMayEdit(false);
  EXPECT_EQ(SetLevel(14, 4), E_FAIL);
  LONG level = 0;
  ASSERT_EQ(set_->get_OCPerms14(&level), S_OK);
  EXPECT_EQ(level, 1);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text,
            "You do not have the right to change the access-control settings.");
  EXPECT_TRUE(AuditMessages().empty());
}

}  // namespace
}  // namespace perms_test
