// The custom-project set attached to a group and edited in the host's inspector: fifty rows in
// level order, named by the installation's ini file; a change by a user with EditGatrix is
// audited with its level's own message and both levels, any other is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/framework_classes.h"
#include "host/inspector.h"
#include "idl/zar_ac_perms_3rd_party.h"
#include "module/resource_strings.h"
#include "permissions/perms_3rd_party.h"
#include "platform/system/drive_paths.h"
#include "platform/text/checked_format.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/host/store_fixture.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

class Perms3rdPartyInspector : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    saved_drive_root_ = GetDriveRoot();
    SetDriveRoot(home_.path() + "/drives");
    const std::filesystem::path ini =
        home_.path() + "/drives/c/Program Files/Quillon Brevant/Config/CustomProjects.ini";
    std::filesystem::create_directories(ini.parent_path());
    std::ofstream(ini) << "[Permission Names]\nOCPerms14=Release Builds\n";

    ASSERT_EQ(RegisterHostClasses(), S_OK);
    local_ = host_test::MakeLocal(home_.path(), "alice", "m1");
    ASSERT_TRUE(local_);
    ASSERT_EQ(TestManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(PermsLMManager::CreateObject(&manager_->answer), S_OK);
    ASSERT_EQ(local_->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix*>(manager_.Get())),
              S_OK);
    ASSERT_EQ(TestParent::CreateObject(&parent_), S_OK);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    ASSERT_EQ(PropertyInspector::CreateObject(&inspector_), S_OK);

    ASSERT_EQ(Perms3rdParty::CreateObject(&set_), S_OK);
    Bstr name(u"Custom Projects");
    ASSERT_EQ(set_->put_Name(name.Get()), S_OK);
    ASSERT_EQ(set_->Initialize(static_cast<IZARFrameWorkSink*>(sink_.Get()),
                               static_cast<IGdxConnect*>(local_.Get()),
                               static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
    ASSERT_EQ(inspector_->ShowObject(static_cast<IZARACPerms3rdParty*>(set_.Get()), nullptr, 0),
              S_OK);
  }
  void TearDown() override {
    inspector_->Shutdown();
    set_->Shutdown();
    local_->Shutdown();
    RevokeHostClasses();
    SetDriveRoot(saved_drive_root_);
  }

  void UserMayEdit(bool may) {
    ASSERT_EQ(manager_->answer->put_EditGatrix(may ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  }
  HRESULT Change(DISPID id, LONG level) {
    Variant v;
    v.Get()->vt = VT_I4;
    v.Get()->lVal = level;
    return inspector_->SetValue(id, *v.Get());
  }
  std::vector<std::string> AuditMessages() {
    std::vector<AuditEntry> entries;
    EXPECT_EQ(local_->audit_log().ReadAll(&entries), S_OK);
    std::vector<std::string> messages;
    for (const AuditEntry& entry : entries) messages.push_back(entry.message.value_or("(none)"));
    return messages;
  }

  LanguageLibrary language_;
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  host_test::HomeFolder home_;
  std::string saved_drive_root_;
  ComPtr<GdxLocal> local_;
  ComPtr<TestManager> manager_;
  ComPtr<TestParent> parent_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<PropertyInspector> inspector_;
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
  ASSERT_EQ(Change(13, 3), S_OK);  // the last level before the unused message
  ASSERT_EQ(Change(14, 4), S_OK);  // the first after it
  ASSERT_EQ(Change(14, 4), S_OK);  // unchanged: neither asked nor audited
  ASSERT_EQ(Change(50, -2), S_OK);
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
  for (DISPID id = 1; id <= 50; ++id) ASSERT_EQ(Change(id, 9), S_OK) << id;
  EXPECT_EQ(AuditMessages(), expected);
  EXPECT_EQ(expected[13], "Group Engineers: custom-project level 14 changed from 1 to 9.");
}

TEST_F(Perms3rdPartyInspector, AChangeWithoutEditGatrixIsRefusedAndTheLevelKept) {
  UserMayEdit(false);
  EXPECT_EQ(Change(14, 4), E_FAIL);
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
