// What the group list tests share: a host whose extension list finds a manager, writes audit
// entries and receives notifications, all noted in one log; the extension's classes registered
// in process; and the group list under test, attached as the manager attaches it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "hostapi/gdx_audit.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_perms_obj.h"
#include "module/create_in_process.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/storage/memory_stream.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/framework_sink_double.h"
#include "tests/support/manager_stubs.h"
#include "tests/users_groups/host_answers.h"
#include "tests/users_groups/stream_bytes.h"
#include "users_groups/group_list.h"

namespace group_list_test {

// The host's extension list, the manager it finds and the audit log, in one object.
class TestHost
    : public ComObject<TestHost, IGdxExtensions, IGdxExtPropNotify, IGdxAuditLog,
                       IGdxManagerExtension, IGdxAuditSettings, ZARGatrixStubs,
                       ZARGatrixPrivStubs> {
 public:
  std::vector<std::string> log;
  LONG check_out = kCheckOutByCurrentUser;
  LONG in_undo = 0;
  std::u16string current_user = u"alice";
  bool may_edit = true;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    return Self(clsid == CLSID_GdxManagerExtension || clsid == CLSID_ZARGatrix, extension);
  }
  HRESULT GetObject(REFCLSID clsid, IUnknown** object) override {
    return Self(clsid == CLSID_GdxAuditSettings, object);
  }
  HRESULT GetAuditEnabled(LONG* enabled) override {
    *enabled = 1;
    return S_OK;
  }
  HRESULT PostRecord(IAuditRecord* record) override {
    log.push_back(AuditLine(record));
    return S_OK;
  }
  HRESULT GetSettingsObject(BSTR, IUnknown** object) override { return Self(false, object); }
  HRESULT PropChanged(const GUID*, LONG property_id) override {
    log.push_back("PropChanged " + std::to_string(property_id));
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    log.push_back("ObjectDeleted");
    return S_OK;
  }

  // The manager, as far as the list and its groups ask it.
  HRESULT IsCheckedOut(LONG* state) override {
    *state = check_out;
    return S_OK;
  }
  HRESULT SetBadFile() override {
    log.push_back("SetBadFile");
    return S_OK;
  }
  HRESULT InUndo(LONG* undo) override {
    *undo = in_undo;
    return S_OK;
  }
  HRESULT GetCurrentUser(BSTR* user) override {
    *user = SysAllocStringLen(current_user.data(), static_cast<UINT>(current_user.size()));
    return S_OK;
  }
  // The edit check's question: a set of the administrators group's rights, or none.
  HRESULT GetPerms(BSTR, GUID* perm_type, IUnknown** perms) override {
    return AdministratorsRights(may_edit, perm_type, perms);
  }

  IGdxExtensions* extensions() { return this; }

  // The log's entries that start with `prefix`.
  std::vector<std::string> Entries(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& entry : log) {
      if (entry.starts_with(prefix)) found.push_back(entry);
    }
    return found;
  }

 private:
  HRESULT Self(bool found, IUnknown** object) {
    *object = nullptr;
    if (!found) return E_FAIL;
    *object = static_cast<IGdxExtensions*>(this);
    (*object)->AddRef();
    return S_OK;
  }
};

// Stream bytes written out field by field: little-endian words, GUIDs with their first three
// fields little-endian, stream strings with their byte count and terminator.
class Bytes {
 public:
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& Guid(const GUID& g) {
    U32(g.Data1);
    bytes.push_back(static_cast<uint8_t>(g.Data2));
    bytes.push_back(static_cast<uint8_t>(g.Data2 >> 8));
    bytes.push_back(static_cast<uint8_t>(g.Data3));
    bytes.push_back(static_cast<uint8_t>(g.Data3 >> 8));
    bytes.insert(bytes.end(), g.Data4, g.Data4 + 8);
    return *this;
  }
  Bytes& Text(std::u16string_view text) {
    U32(static_cast<uint32_t>((text.size() + 1) * 2));
    for (char16_t c : text) {
      bytes.push_back(static_cast<uint8_t>(c));
      bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return *this;
  }
  Bytes& Raw(const std::vector<uint8_t>& raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  // A group's record part: leading GUID, version 1, name, no description, the GUID again.
  Bytes& Record(const GUID& leading, std::u16string_view name, const GUID& inner) {
    return Guid(leading).U32(1).Text(name).U32(0).Guid(inner);
  }
  Bytes& Record(const GUID& guid, std::u16string_view name) { return Record(guid, name, guid); }

  std::vector<uint8_t> bytes;
};


inline std::vector<uint8_t> BytesOf(IStream* stream) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(GetMemoryStreamBytes(stream, &bytes), S_OK);
  return bytes;
}

class GroupListTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ASSERT_EQ(TestHost::CreateObject(&host_), S_OK);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    ASSERT_EQ(ZARACGroupList::CreateObject(&list_), S_OK);
  }
  void TearDown() override {
    if (list_) list_->Shutdown();
    list_.Reset();
    RevokeHostClasses();
  }

  // Attached as the manager attaches it; with a framework sink only when asked.
  void Attach(bool with_sink = false) {
    ASSERT_EQ(list_->Initialize(nullptr, with_sink ? sink_.Get() : nullptr, host_->extensions(),
                                nullptr),
              S_OK);
  }

  HRESULT AddNamed(std::u16string_view name) {
    ComPtr<IUnknown> record;
    return list_->AddGroupInternal(Bstr(name).Get(), record.GetAddressOf());
  }

  std::vector<std::string> Names() {
    LONG size = 0;
    list_->GetGroupList(0, &size, nullptr);
    std::vector<IZARACGroupObj*> records(static_cast<size_t>(size));
    EXPECT_EQ(list_->GetGroupList(size, &size, records.data()), S_OK);
    std::vector<std::string> names;
    for (IZARACGroupObj* record : records) {
      Bstr name;
      record->get_Name(name.Out());
      names.push_back(name.IsNull() ? "(null)" : Utf8FromBstr(name.Get()));
      record->Release();
    }
    return names;
  }

  ExtensionClasses classes_;
  ComPtr<TestHost> host_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<ZARACGroupList> list_;
};

}  // namespace group_list_test
