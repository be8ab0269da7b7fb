// Doubles around the approval-group configuration: groups with a name and a GUID, a manager
// that lists them, a login object that records change notifications and an audit sink that
// records audit entries.
#pragma once

#include <string>
#include <vector>

#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "idl/zar_gatrix_esig_approval_group_properties.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "tests/support/group_record_stubs.h"
#include "tests/support/manager_stubs.h"
#include "tests/support/named_group_double.h"

namespace settings_test {

using GroupDouble = NamedGroupDouble;

class GroupListManager final : public ComObject<GroupListManager, ZARGatrixStubs> {
 public:
  std::vector<ComPtr<GroupDouble>> groups;
  HRESULT answer = S_OK;  // a failure is answered after filling the array all the same
  int calls = 0;

  GroupDouble* Add(std::u16string name, const GUID& guid) {
    ComPtr<GroupDouble> group;
    GroupDouble::CreateObject(&group);
    group->name = std::move(name);
    group->guid = guid;
    groups.push_back(group);
    return group.Get();
  }

  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** out) override {
    ++calls;
    *actual_size = static_cast<LONG>(groups.size());
    for (LONG i = 0; i < max_size && i < *actual_size; ++i) {
      out[i] = groups[static_cast<size_t>(i)].Get();
      out[i]->AddRef();
    }
    if (FAILED(answer)) return answer;
    return *actual_size > max_size ? ZAR_E_ARRAY_FULL : S_OK;
  }
};

class NotifyingLogin final : public ComObject<NotifyingLogin, IGdxConnect, IGdxExtPropNotify> {
 public:
  struct Change {
    GUID object;
    LONG property_id;
  };
  std::vector<Change> changes;

  HRESULT GetLoginState(LONG*, BSTR*, BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    changes.push_back({*object, property_id});
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override { return E_NOTIMPL; }
};

class AuditSink final : public ComObject<AuditSink, IZARESigApprovalGroupAudit> {
 public:
  struct Entry {
    LONG action;
    LONG approver;
    std::u16string previous;
    std::u16string now;
  };
  std::vector<Entry> entries;

  HRESULT AuditApprovalGroupChange(LONG action, LONG approver, BSTR previous,
                                   BSTR now) override {
    entries.push_back({action, approver, previous ? previous : u"", now ? now : u""});
    return S_OK;
  }
};

inline constexpr GUID kStaffGuid = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x01}};
inline constexpr GUID kQualityGuid = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x02}};
inline constexpr GUID kAuditorsGuid = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x03}};
// A value no cell holds, to show what an answer left untouched.
inline constexpr GUID kSentinelGuid = {0x5E471E1, 0, 0, {}};

}  // namespace settings_test
