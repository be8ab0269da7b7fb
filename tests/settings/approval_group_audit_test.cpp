// The approval groups inside the real e-signature configuration, as the settings object joins
// them: a change of a cell is audited through the configuration, and the reference back to it
// is dropped by initializing the approval groups with nothing.
#include <gtest/gtest.h>

#include "host/framework_classes.h"
#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "platform/text/checked_format.h"
#include "settings/esig_value_names.h"
#include "tests/settings/approval_group_fixture.h"
#include "tests/settings/audit_login_double.h"
#include "tests/support/extension_classes.h"

namespace settings_test {
namespace {

class ApprovalGroupAuditTest : public ApprovalGroupTest {
 protected:
  void SetUp() override {
    ApprovalGroupTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ASSERT_EQ(AuditLoginDouble::CreateObject(&audit_login_), S_OK);
  }
  void TearDown() override { RevokeHostClasses(); }

  ComPtr<AuditLoginDouble> audit_login_;
};

TEST_F(ApprovalGroupAuditTest, TheEmbeddedGroupsAuditThroughTheConfigurationThatOwnsThem) {
  ExtensionClasses classes;
  ComPtr<IZARGatrixESigProperties> esig;
  ASSERT_EQ(CreateInProcess(CLSID_ZARGatrixESigProperties, &esig), S_OK);
  ASSERT_EQ(esig->Initialize(audit_login_.Get(), 0), S_OK);
  Variant value;
  ASSERT_EQ(esig->get_ApprovalGroupProperties(value.Get()), S_OK);
  ASSERT_EQ(value->vt, VT_DISPATCH);
  ComPtr<IZARGatrixESigApprovalGroupProperties> groups;
  ASSERT_EQ(ComQuery(value->pdispVal, &groups), S_OK);
  ComPtr<IZARESigApprovalGroupAudit> audit;
  ASSERT_EQ(ComQuery(esig.Get(), &audit), S_OK);
  ASSERT_EQ(groups->Initialize(audit_login_.Get(), manager_.Get(), audit.Get(), 0, 0), S_OK);

  ASSERT_EQ(groups->put_ApprovalGroupDestroy2(Bstr(u"Staff").Get()), S_OK);
  ASSERT_EQ(groups->PutApprovalGroup(1, 1, Bstr(u"quality").Get(), 1), S_OK);
  const std::string expected = FormatResourceText(
      LoadResourceString(IDS_AUDIT_APPROVAL_GROUP),
      {LONG{2}, ApprovalActionName(2), NotAssigned(), std::u16string(u"Staff")});
  EXPECT_EQ(audit_login_->Messages(), std::vector<std::string>{expected});

  // The owner's way out of the cycle; the leak check shows that it is enough.
  EXPECT_EQ(groups->Initialize(nullptr, nullptr, nullptr, 1, 0), S_OK);
}

}  // namespace
}  // namespace settings_test
