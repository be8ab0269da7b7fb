// The data set and login service a project's Groups node meets, for tests and fuzz targets: a
// manager whose groups are doubles (group n has the GUID whose first field is n) and GdxLocal,
// which finds the manager, logs "alice" in and logs audit entries.
#pragma once

#include <string>
#include <vector>

#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "tests/support/group_record_stubs.h"
#include "tests/support/manager_stubs.h"
#include "tests/support/record_bytes.h"

namespace project_groups_test {

// Only Data1 carries n, and the rest stays zero, so GroupGuid(1) equals the default admins GUID of
// FakeManager.
inline GUID GroupGuid(uint32_t n) { return GUID{n, 0, 0, {}}; }
// Group n's GUID as the stream holds it.
inline std::vector<uint8_t> GuidBytes(uint32_t n) {
  // Four little-endian 32-bit words, n then three zeros, give 16 bytes matching Data1 followed by
  // zero Data2, Data3 and Data4; for n = 2 that is 02 00 00 00 and then twelve zero bytes.
  return RecordBytes().U32(n).U32(0).U32(0).U32(0).get();
}

// IsEqualGUID answers S_FALSE rather than a failure code on a mismatch, so callers can tell "other
// group" from an error.
class GroupDouble : public ComObject<GroupDouble, ZARACGroupObjStubs, IZARGUIDIdentification> {
 public:
  std::u16string name;
  GUID guid{};

  HRESULT get_Name(BSTR* out) override {
    *out = Bstr(name).Detach();
    return S_OK;
  }
  HRESULT IsEqualGUID(GUID* other) override { return *other == guid ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* out) override {
    *out = guid;
    return S_OK;
  }
};

class FakeManager : public ComObject<FakeManager, ZARGatrixStubs> {
 public:
  // GetGroupList hands the groups out in the order Add appended them.
  std::vector<ComPtr<GroupDouble>> groups;
  // The group added with n = 1 is the administrators' group unless a test changes this value.
  GUID admins = GroupGuid(1);
  bool edit_project_list = true;
  // Set this to a failure code to make GetGroupList return it before touching any output.
  HRESULT list_answer = S_OK;
  // What GetPermsFromGroups was handed: the user and the groups' names.
  std::vector<std::string> perms_calls;

  // The returned raw pointer stays valid while the manager holds the group in its vector.
  GroupDouble* Add(uint32_t n, std::u16string name) {
    ComPtr<GroupDouble> group;
    GroupDouble::CreateObject(&group);
    group->name = std::move(name);
    group->guid = GroupGuid(n);
    groups.push_back(group);
    return group.Get();
  }

  // actual_size is always the full count and at most max_size AddRef'd pointers are written for
  // the caller to release; with 3 groups and max_size 2, out[0] and out[1] are filled,
  // *actual_size is 3 and ZAR_E_ARRAY_FULL is returned.
  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** out) override {
    if (FAILED(list_answer)) return list_answer;
    *actual_size = static_cast<LONG>(groups.size());
    for (size_t i = 0; i < groups.size() && static_cast<LONG>(i) < max_size; ++i) {
      out[i] = ComPtr<IZARACGroupObj>(groups[i].Get()).Detach();
    }
    return static_cast<LONG>(groups.size()) > max_size ? ZAR_E_ARRAY_FULL : S_OK;
  }
  HRESULT GetAdminGroupGuid(GUID* out) override {
    *out = admins;
    return S_OK;
  }
  HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) override {
    *perms = nullptr;
    // Only "alice" asking for IZARACPermsLMManager gets a set; any other user or permission type
    // gets E_NOINTERFACE with *perms null.
    if (Utf8FromBstr(user) != "alice" || *perm_type != IidOf<IZARACPermsLMManager>()) {
      return E_NOINTERFACE;
    }
    ComPtr<PermsLMManager> set;
    if (HRESULT hr = PermsLMManager::CreateObject(&set); FAILED(hr)) return hr;
    // EditProjectList is the only permission this fake sets on the new set.
    set->put_EditProjectList(edit_project_list ? VARIANT_TRUE : VARIANT_FALSE);
    return set->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(perms));
  }
  HRESULT GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** list, GUID*,
                             IUnknown** perms) override {
    // Each call is logged as the user, a colon, then a space and a name per group, e.g. "alice:
    // Operators Admins"; it answers S_OK with no permission set.
    std::string call = Utf8FromBstr(user) + ":";
    for (LONG i = 0; i < size; ++i) {
      Bstr name;
      // The result of get_Name is not checked; a failing group contributes whatever the empty Bstr
      // converts to.
      list[i]->get_Name(name.Out());
      call += " " + Utf8FromBstr(name.Get());
    }
    perms_calls.push_back(call);
    *perms = nullptr;
    return S_OK;
  }
};

// GdxLocal: finds the manager, logs in "alice", keeps the audit trail.
class LocalDouble : public ComObject<LocalDouble, IGdxExtensions, IGdxAuditLog,
                                     IGdxAuditSettings, IGdxConnect> {
 public:
  // With no manager, FindGdxExtension fails with E_FAIL.
  ComPtr<FakeManager> manager;
  // Must point at a live vector before PostRecord runs, which dereferences it without a check.
  std::vector<std::string>* log = nullptr;
  LONG audit_enabled = 1;
  HRESULT settings_answer = S_OK;
  // Counts every GetSettingsObject call, failing ones included, because the increment comes before
  // any check.
  int settings_lookups = 0;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || !manager) return E_FAIL;
    return manager->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(extension));
  }
  HRESULT GetSettingsObject(BSTR clsid_text, IUnknown** object) override {
    *object = nullptr;
    ++settings_lookups;
    if (FAILED(settings_answer)) return settings_answer;
    // Only the text form of CLSID_GdxAuditSettings succeeds, and the object handed back is this
    // same double, which is also the audit settings.
    if (Utf8FromBstr(clsid_text) != FormatGuid(CLSID_GdxAuditSettings)) return E_FAIL;
    return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
  }
  HRESULT GetAuditEnabled(LONG* enabled) override {
    *enabled = audit_enabled;
    return S_OK;
  }
  HRESULT PostRecord(IAuditRecord* record) override {
    Bstr title, message, object, source;
    record->get_Title(title.Out());
    record->get_Message(message.Out());
    record->get_ObjectName(object.Out());
    record->get_Source(source.Out());
    // Each record becomes one line, "audit title | message | object | source".
    log->push_back("audit " + Utf8FromBstr(title.Get()) + " | " + Utf8FromBstr(message.Get()) +
                   " | " + Utf8FromBstr(object.Get()) + " | " + Utf8FromBstr(source.Get()));
    return S_OK;
  }
  // The state is always 2 with user "alice"; the server and the alias come back as null strings.
  HRESULT GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* alias) override {
    *state = 2;
    *user = Bstr(u"alice").Detach();
    *server = nullptr;
    *alias = nullptr;
    return S_OK;
  }
};

}  // namespace project_groups_test
