// The project's list of groups as it is kept: the stream, the XML element and the audit trail
// of its changes.
#include "hostapi/gdx_audit.h"
#include "idl/gatrix_classes.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "manager/audit_writer.h"
#include "resources/ids.h"
#include "users_groups/project_groups_node.h"
#include "users_groups/project_groups_xml.h"
#include "util/coding.h"

namespace {

// The value Save writes first; Load returns E_FAIL for any stream whose first 16-bit value
// differs, so a stream of another layout is refused before any GUID is read.
constexpr uint16_t kStreamVersion = 1;

// A short write must never pass for a whole list.
HRESULT MediumFull(HRESULT hr) { return FAILED(hr) ? STG_E_MEDIUMFULL : hr; }

}  // namespace

HRESULT ZARACGroupNodeMgr::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACGroupNodeMgr;
  return S_OK;
}

// Writes the version, the 32-bit count and then each GUID in the order NodeGroupGuids gives them.
// For two groups that is the version, 2, then the two GUIDs. The BOOL argument is ignored. Every
// failed write returns STG_E_MEDIUMFULL, and the stream is left holding what was written before
// it.
HRESULT ZARACGroupNodeMgr::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  std::vector<GUID> guids;
  if (HRESULT hr = NodeGroupGuids(&guids); FAILED(hr)) return hr;
  if (HRESULT hr = MediumFull(WriteU16(stream, kStreamVersion)); FAILED(hr)) return hr;
  if (HRESULT hr = MediumFull(WriteU32(stream, static_cast<uint32_t>(guids.size())));
      FAILED(hr)) {
    return hr;
  }
  for (const GUID& guid : guids) {
    if (HRESULT hr = MediumFull(WriteGuid(stream, guid)); FAILED(hr)) return hr;
  }
  // An empty list still leaves a complete stream (the version and a zero count); only the result
  // tells the caller that no group was written.
  return guids.empty() ? S_FALSE : S_OK;
}

HRESULT ZARACGroupNodeMgr::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  // Holds a reference to the object for the whole call, so releasing and rebuilding its nodes
  // cannot end its lifetime partway through.
  ComPtr<ZARACGroupNodeMgr> hold(this);
  // Runs before the null check, so even the E_POINTER return leaves the list empty.
  ReleaseNodes();
  if (stream == nullptr) return E_POINTER;
  std::vector<ComPtr<IZARACGroupObj>> groups;
  // The manager's group list is fetched once and shared by every AddGroupByGuid call below.
  if (HRESULT hr = ManagerGroupList(&groups); FAILED(hr)) return hr;
  uint16_t version = 0;
  uint32_t count = 0;
  if (FAILED(ReadU16(stream, &version)) || version != kStreamVersion ||
      FAILED(ReadU32(stream, &count))) {
    // A read failure and a wrong version both return E_FAIL rather than the read's own code.
    return E_FAIL;
  }
  // The count is not trusted: the loop ends at the first GUID the stream does not hold.
  for (uint32_t i = 0; i < count; ++i) {
    GUID guid{};
    // A stream that ends early returns E_FAIL, but the groups added before that point stay in the
    // list.
    if (FAILED(ReadGuid(stream, &guid))) return E_FAIL;
    if (HRESULT hr = AddGroupByGuid(groups, guid); FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT ZARACGroupNodeMgr::SaveXML(IUnknown* node) {
  ModuleStateScope scope(ExtensionModuleState());
  std::vector<GUID> guids;
  if (HRESULT hr = NodeGroupGuids(&guids); FAILED(hr)) return hr;
  return WriteProjectGroupsXml(node, guids);
}

// The manager's list is fetched before ReleaseNodes here, so a failure at that step keeps the
// current nodes. Unknown GUIDs and unreadable XML are skipped rather than failing the load. Only
// adds that return S_OK are counted: with 3 GUIDs of which 2 are known, added is 2 and the result
// is S_OK. With none known, or with no group element at all, CreateDefaultGroups supplies the
// result.
HRESULT ZARACGroupNodeMgr::LoadXML(IUnknown* node) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNodeMgr> hold(this);
  std::vector<ComPtr<IZARACGroupObj>> groups;
  if (HRESULT hr = ManagerGroupList(&groups); FAILED(hr)) return hr;
  ReleaseNodes();
  std::vector<GUID> guids;
  size_t added = 0;
  if (ReadProjectGroupsXml(node, &guids) == S_OK) {
    for (const GUID& guid : guids) {
      if (AddGroupByGuid(groups, guid) == S_OK) ++added;
    }
  }
  return added == 0 ? CreateDefaultGroups() : S_OK;
}

// The settings object is fetched from the audit log once and cached in audit_settings_. When
// auditing is off, nothing is written and S_OK is returned. The project name comes from the
// navigator node at tab_ and parent_id_.
HRESULT ZARACGroupNodeMgr::WriteAudit(bool added, const std::string& group_name) {
  if (!audit_settings_) {
    if (!audit_log_) return E_FAIL;
    Bstr settings_class(FormatGuidWide(CLSID_GdxAuditSettings));
    ComPtr<IUnknown> settings;
    if (HRESULT hr = audit_log_->GetSettingsObject(settings_class.Get(), settings.GetAddressOf());
        FAILED(hr)) {
      return hr;
    }
    if (HRESULT hr = ComQuery(settings.Get(), &audit_settings_); FAILED(hr)) return hr;
  }
  LONG enabled = 0;
  // A failure to read the enabled flag counts as auditing being off, so S_OK is returned.
  if (FAILED(audit_settings_->GetAuditEnabled(&enabled)) || enabled == 0) return S_OK;

  // The tree is needed only once auditing is on; with auditing off, a missing tree goes unnoticed.
  if (!tree_) return E_UNEXPECTED;
  ComPtr<IUnknown> project;
  if (HRESULT hr = tree_->GetNode(tab_, parent_id_, project.GetAddressOf()); FAILED(hr)) {
    return hr;
  }
  ComPtr<IZARNavigatorNode> project_node;
  if (FAILED(ComQuery(project.Get(), &project_node))) return E_FAIL;
  Bstr project_name;
  if (HRESULT hr = project_node->GetName(project_name.Out()); FAILED(hr)) return hr;

  const std::string project_text = Utf8FromBstr(project_name.Get());
  // The group name and the project name fill the resource text in that order; `added` chooses
  // between the added and the removed text and title.
  const std::string message =
      FormatResourceText(LoadResourceString(added ? IDS_AUDIT_PROJECT_GROUP_ADDED
                                                  : IDS_AUDIT_PROJECT_GROUP_REMOVED),
                         {group_name, project_text});
  return PostAuditRecord(audit_log_.Get(), message,
                         added ? IDS_AUDIT_TITLE_PROJECT_GROUP_ADDED
                               : IDS_AUDIT_TITLE_PROJECT_GROUP_REMOVED,
                         IDS_AUDIT_SOURCE_PROJECT_GROUPS, project_text);
}
