// The environment manager's set attached to a group and edited in the host's inspector: a change
// passes when the logged-in user's own manager set grants EditGatrix and is then written to the
// host's audit trail; otherwise it is refused with a message and the value stays.
#include <gtest/gtest.h>

#include "idl/gatrix_classes.h"
#include "tests/permissions/inspector_fixture.h"

namespace perms_test {
namespace {

constexpr DISPID kCheckInOut = 1;
constexpr DISPID kDestroyProject = 14;

class LMManagerInspector : public PermsInspectorTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PermsInspectorTest::SetUp());
    ASSERT_EQ(PermsLMManager::CreateObject(&set_), S_OK);
    ASSERT_EQ(set_->Reset(ertDeleted), S_OK);
    Bstr name(u"Melcor");
    ASSERT_EQ(set_->put_Name(name.Get()), S_OK);
    AttachAndShow(set_.Get(), static_cast<IZARACPermsLMManager*>(set_.Get()));
  }
  VARIANT_BOOL CheckInOut() {
    VARIANT_BOOL value = 7;
    EXPECT_EQ(set_->get_CheckInOut(&value), S_OK);
    return value;
  }

  ComPtr<PermsLMManager> set_;
};

TEST_F(LMManagerInspector, ShowsTheRightsByTheirDisplayNamesWithoutDestroyProject) {
  EXPECT_EQ(inspector_->properties().size(), 19u);
  EXPECT_EQ(inspector_->Find(kDestroyProject), nullptr);
  const PropertyInspector::Property* check_in_out = inspector_->Find(kCheckInOut);
  ASSERT_NE(check_in_out, nullptr);
  EXPECT_EQ(check_in_out->name, u"Check In/Out");
  EXPECT_FALSE(check_in_out->read_only);
}

TEST_F(LMManagerInspector, AChangeByAUserWithEditGatrixPassesAndIsAudited) {
  UserMayEdit(true);
  ASSERT_EQ(Change(kCheckInOut, VARIANT_TRUE), S_OK);
  EXPECT_EQ(CheckInOut(), VARIANT_TRUE);
  ASSERT_EQ(Change(kCheckInOut, VARIANT_FALSE), S_OK);
  EXPECT_EQ(CheckInOut(), VARIANT_FALSE);

  const std::vector<AuditEntry> entries = Audit();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].title, "Access Control Permissions");
  EXPECT_EQ(entries[0].source, "Access Control");
  EXPECT_EQ(entries[0].message, "Group Engineers was granted the right \"Check In/Out\".");
  EXPECT_EQ(entries[0].login_user, "alice");
  EXPECT_EQ(entries[1].message, "Group Engineers lost the right \"Check In/Out\".");
  // The login is read once and the user's rights asked for at every check.
  EXPECT_EQ(manager_->asked, (std::vector<std::u16string>{u"alice", u"alice"}));
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(LMManagerInspector, AChangeWithoutEditGatrixIsRefusedWithAMessage) {
  UserMayEdit(false);
  EXPECT_EQ(Change(kCheckInOut, VARIANT_TRUE), E_FAIL);
  EXPECT_EQ(CheckInOut(), VARIANT_FALSE);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text,
            "You do not have the right to change the access-control settings.");
  EXPECT_EQ(presenter_.boxes()[0].icon, "error");
  EXPECT_TRUE(Audit().empty());
}

TEST_F(LMManagerInspector, AnUnchangedValueNeitherAsksNorAudits) {
  UserMayEdit(false);
  EXPECT_EQ(Change(kCheckInOut, VARIANT_FALSE), S_OK);
  EXPECT_TRUE(manager_->asked.empty());
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_TRUE(Audit().empty());
}

TEST_F(LMManagerInspector, TheAdministratorsGroupsRightsAreReadOnly) {
  parent_->group = u"Administrators";
  ASSERT_EQ(inspector_->RefreshObject(), S_OK);
  const PropertyInspector::Property* check_in_out = inspector_->Find(kCheckInOut);
  ASSERT_NE(check_in_out, nullptr);
  EXPECT_TRUE(check_in_out->read_only);
  EXPECT_EQ(Change(kCheckInOut, VARIANT_TRUE), E_ACCESSDENIED);
}

TEST_F(LMManagerInspector, EachRightAuditsItsOwnMessageForGrantedAndForLost) {
  using I = IZARACPermsLMManager;
  // In stream order: the setter, then the message ids of a cleared and of a granted right. The
  // last four pairs are the other way round.
  const BooleanRight<I> rights[] = {
      {&I::put_EditProjectList, 4314, 4315},
      {&I::put_EditGatrix, 4312, 4313},
      {&I::put_EditAuditTrail, 4310, 4311},
      {&I::put_ChangeAllPasswords, 4308, 4309},
      {&I::put_ChangePassword, 4306, 4307},
      {&I::put_OverrideCheckout, 4304, 4305},
      {&I::put_Get, 4302, 4303},
      {&I::put_CheckInOut, 4300, 4301},
      {&I::put_Label, 4316, 4317},
      {&I::put_EditEventList, 4318, 4319},
      {&I::put_EditLayouts, 4320, 4321},
      {&I::put_EditCustomSettings, 4322, 4323},
      {&I::put_EditProjectApprovalList, 4324, 4325},
      {&I::put_DestroyProject, 4362, 4363},
      {&I::put_SetMaster, 4364, 4365},
      {&I::put_UnlockClient, 4366, 4367},
      {&I::put_CreateNonServerProjects, 4369, 4368},
      {&I::put_EditVODNetworkList, 4327, 4326},
      {&I::put_EditReports, 4373, 4372},
      {&I::put_EditSystemConfig, 4375, 4374},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectBooleanAudits<I>(set_.Get(), rights));
  // The two texts of a pair differ, so a swap shows.
  EXPECT_EQ(GroupText(4368),
            "Group Engineers was granted the right \"Create Non-Server Projects\".");
}

}  // namespace
}  // namespace perms_test
