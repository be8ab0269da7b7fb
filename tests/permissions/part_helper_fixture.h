// A library part on doubles of the host and the manager (tests/support/library_part_doubles.h):
// three groups, the current user allowed to edit group lists, and the part's item checked out
// here. Group items the part creates find the same host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "host/framework_command_ui.h"
#include "permissions/part_helper.h"
#include "platform/system/global_memory.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/library_part_doubles.h"

namespace part_helper_test {

using namespace library_part_test;

inline constexpr GUID kAdmins = {0xA0000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
inline constexpr GUID kEngineers = {0xA0000002, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
inline constexpr GUID kDesigners = {0xA0000003, 0, 0, {0, 0, 0, 0, 0, 0, 0, 3}};
inline constexpr GUID kUnknownGroup = {0xA0000009, 0, 0, {0, 0, 0, 0, 0, 0, 0, 9}};
inline constexpr GUID kLibrary = {
    0x12345678, 0x9ABC, 0xDEF0, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}};
inline constexpr GUID kPartGuid = {0xB0000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

// A block as the site stores it: version, count, then the GUIDs given (which may be fewer).
inline std::vector<uint8_t> Block(uint32_t count, std::vector<GUID> groups, uint32_t version = 1) {
  std::vector<uint8_t> bytes;
  for (uint32_t word : {version, count}) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
  }
  for (const GUID& group : groups) {
    uint8_t raw[kGuidByteLength];
    GuidToBytes(group, raw);
    bytes.insert(bytes.end(), raw, raw + kGuidByteLength);
  }
  return bytes;
}

// Where group items made through the class table look for their services.
inline IHostFramework* g_item_framework = nullptr;

inline HRESULT CreateWiredHelper(IUnknown* outer, REFIID riid, void** object) {
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  ComPtr<ZKACPartHelper> made;
  if (HRESULT hr = ZKACPartHelper::CreateObject(&made); FAILED(hr)) return hr;
  made->SetHostFramework(g_item_framework);
  return made->QueryInterface(riid, object);
}

class PartHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    HostClassSet command_ui_only;
    command_ui_only.dispatch_container = command_ui_only.host_framework = false;
    command_ui_only.nt_authentication = command_ui_only.security_settings = false;
    command_ui_only.audit_record = false;
    ASSERT_EQ(RegisterHostClasses(command_ui_only), S_OK);
    g_item_framework = host_.framework();
    classes_.Replace(CLSID_ZKACPartHelper, &CreateWiredHelper);
    host_.manager->admin_group = kAdmins;
    host_.manager->AddGroup(u"Administrators", kAdmins);
    host_.manager->AddGroup(u"Engineers", kEngineers);
    host_.manager->AddGroup(u"Designers", kDesigners);
    host_.manager->rights->edit_group_list = true;
    part_ = NewPart();
  }
  void TearDown() override {
    part_->ReleaseItems();
    site()->Clear();
    part_.Reset();
    g_item_framework = nullptr;
    RevokeHostClasses();
  }

  ComPtr<ZKACPartHelper> NewPart() {
    ComPtr<ZKACPartHelper> part;
    EXPECT_EQ(ZKACPartHelper::CreateObject(&part), S_OK);
    part->SetHostFramework(host_.framework());
    return part;
  }

  // Initialize with the block, which stays the caller's (freed here afterwards).
  HRESULT Load(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    if (!bytes.empty()) std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    const HRESULT hr = part_->Initialize(7, kLibrary, GUID_NULL, kPartGuid, 0, host_.site(), 0,
                                         block);
    EXPECT_EQ(GlobalFree(block), nullptr);
    return hr;
  }

  PartSite* site() { return host_.part_site.Get(); }
  std::vector<std::u16string> Shown() { return site()->ItemNames(); }

  // The state OnUpdateCommandUI gives `command` on `target`: 1 enabled, 0 disabled, -1 none.
  static LONG Enabled(IUnknown* target, LONG command) {
    ComPtr<IZARCommand> commands;
    if (FAILED(ComQuery(target, &commands))) return -1;
    ComPtr<IUnknown> state;
    if (commands->OnUpdateCommandUI(command, state.GetAddressOf()) != S_OK) return -1;
    ComPtr<IHostCommandState> read;
    LONG enabled = -1, checked = -1;
    if (FAILED(ComQuery(state.Get(), &read)) || FAILED(read->GetState(&enabled, &checked))) {
      return -1;
    }
    return enabled;
  }

  ExtensionLanguage language_;
  ExtensionClasses classes_;
  PartHost host_;
  ComPtr<ZKACPartHelper> part_;
};

}  // namespace part_helper_test
