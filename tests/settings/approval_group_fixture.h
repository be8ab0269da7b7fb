// An approval-group configuration with the language library in place and a manager listing
// three groups ("Staff", "quality", "Auditors"), with a login object and an audit sink that
// record what the configuration tells them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "settings/approval_group_properties.h"
#include "tests/module/extension_language.h"
#include "tests/settings/approval_group_collaborators.h"
#include "tests/support/memory_streams.h"
#include "tests/support/record_bytes.h"

namespace settings_test {

// The record as a test writes it out: the version, then the GUIDs of check-in 1 and 2 and
// destroy 1 and 2, each with its first three fields little-endian.
inline std::vector<uint8_t> ApprovalRecord(uint32_t version, const GUID& c1, const GUID& c2,
                                           const GUID& d1, const GUID& d2) {
  RecordBytes bytes;
  bytes.U32(version);
  for (const GUID* guid : {&c1, &c2, &d1, &d2}) {
    bytes.U32(guid->Data1).U16(guid->Data2).U16(guid->Data3);
    bytes.Raw(std::vector<uint8_t>(guid->Data4, guid->Data4 + 8));
  }
  return bytes.get();
}

class ApprovalGroupTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    Build();
  }

  // A new object, manager, login and sink.
  void Build() {
    ASSERT_EQ(ZARGatrixESigApprovalGroupProperties::CreateObject(&object_), S_OK);
    ASSERT_EQ(GroupListManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(NotifyingLogin::CreateObject(&login_), S_OK);
    ASSERT_EQ(AuditSink::CreateObject(&audit_), S_OK);
    manager_->Add(u"Staff", kStaffGuid);
    manager_->Add(u"quality", kQualityGuid);
    manager_->Add(u"Auditors", kAuditorsGuid);
  }

  HRESULT Initialize(LONG context, LONG read_only = 0) {
    return object_->Initialize(login_.Get(), manager_.Get(), audit_.Get(), read_only, context);
  }

  // The cell's name, and its GUID in *guid when asked.
  std::u16string Cell(LONG action, LONG approver, GUID* guid = nullptr) {
    Bstr name;
    GUID held{};
    EXPECT_EQ(object_->GetApprovalGroup(action, approver, name.Out(), &held), S_OK);
    if (guid != nullptr) *guid = held;
    return std::u16string(name.View());
  }

  HRESULT Put(LONG action, LONG approver, const char16_t* name, LONG initializing = 0) {
    Bstr text;
    if (name != nullptr) text = Bstr(name);
    return object_->PutApprovalGroup(action, approver, text.Get(), initializing);
  }

  static std::u16string Text(int id) { return Utf8ToUtf16(LoadResourceString(id)); }
  static std::u16string NotAssigned() { return Text(IDS_NOT_ASSIGNED); }

  ComPtr<ZARGatrixESigApprovalGroupProperties> object_;
  ComPtr<GroupListManager> manager_;
  ComPtr<NotifyingLogin> login_;
  ComPtr<AuditSink> audit_;
};

}  // namespace settings_test
