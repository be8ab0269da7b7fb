// An e-signature configuration whose embedded approval-group object is a double, with a login
// object that keeps the audit trail. The approval-group double holds the configuration's audit
// sink once given it, a cycle that TearDown breaks as the settings object does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/framework_classes.h"
#include "idl/gatrix_classes.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "settings/esig_properties.h"
#include "settings/esig_text_dialog.h"
#include "tests/module/extension_language.h"
#include "tests/settings/approval_group_double.h"
#include "tests/settings/audit_login_double.h"
#include "tests/support/extension_classes.h"

namespace settings_test {

class ESigPropertiesTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    classes_.Replace(CLSID_ZARGatrixESigApprovalGroupProperties,
                     &ApprovalGroupDouble::CreateInstance);
    ApprovalGroupDouble::help_asked.clear();
    ASSERT_EQ(AuditLoginDouble::CreateObject(&login_), S_OK);
    ASSERT_EQ(ZARGatrixESigProperties::CreateObject(&esig_), S_OK);
  }
  void TearDown() override {
    SetESigTextDialogForTesting({});
    if (esig_) {
      if (ComPtr<ApprovalGroupDouble> groups = ApprovalGroups()) {
        groups->Initialize(nullptr, nullptr, nullptr, 1, 0);
      }
    }
    esig_.Reset();
    login_.Reset();
    RevokeHostClasses();
  }

  // Editable, auditing through the login double.
  void Attach() { ASSERT_EQ(esig_->Initialize(login_.Get(), 0), S_OK); }

  // The embedded approval-group object, as the configuration hands it out.
  ComPtr<ApprovalGroupDouble> ApprovalGroups() {
    VARIANT value;
    if (esig_->get_ApprovalGroupProperties(&value) != S_OK || value.vt != VT_DISPATCH) {
      return nullptr;
    }
    ComPtr<IDispatch> dispatch;
    dispatch.Attach(value.pdispVal);
    ComPtr<IZARGatrixESigApprovalGroupProperties> groups;
    if (FAILED(ComQuery(dispatch.Get(), &groups))) return nullptr;
    return ComPtr<ApprovalGroupDouble>(static_cast<ApprovalGroupDouble*>(groups.Get()));
  }

  IDispatch* Self() { return static_cast<IZARGatrixESigProperties*>(esig_.Get()); }

  // A text getter's answer, "(null)" for null.
  static std::string Text(HRESULT (ZARGatrixESigProperties::*get)(BSTR*),
                          ZARGatrixESigProperties* esig) {
    Bstr text;
    EXPECT_EQ((esig->*get)(text.Out()), S_OK);
    return text.IsNull() ? "(null)" : Utf8FromBstr(text.Get());
  }

  ExtensionClasses classes_;
  ComPtr<AuditLoginDouble> login_;
  ComPtr<ZARGatrixESigProperties> esig_;
};

}  // namespace settings_test
