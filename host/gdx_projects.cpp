/*
 * Keeps projects and their workstation-group GUIDs in the store database and turns stored GUIDs
 * into the manager's group objects. Each database method opens the database first, and the writing
 * ones run inside a StoreTransaction whose Commit is the last step. Group objects come from the
 * manager found through the extension list at each call, matched by GUID against the manager's
 * whole list. GetProject hands out a GdxProject holding this object and the key; its
 * GetWorkstationGroups chains ReadWorkstationGroups and ManagerWorkstationGroups.
 */
#include "host/gdx_projects.h"

#include <algorithm>
#include <new>

#include "host/store_database.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_workstn_group.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "util/whole_list.h"

namespace {

// A project as GetProject hands it out: its workstation groups are read when asked for.
class GdxProject final : public ComObject<GdxProject, IGdxProjectWorkstations> {
 public:
  // A held reference, so the projects object stays alive as long as any project handed out.
  ComPtr<GdxProjects> projects;
  std::string key;

  // The array contract of the manager's lists: the count, and nothing written when it does
  // not fit (ZAR_E_ARRAY_FULL).
  HRESULT GetWorkstationGroups(BSTR, BSTR, LONG max_count, LONG* count,
                               IUnknown** groups) override {
    // The count is zeroed before the other checks, so every later failure reports zero groups.
    if (count == nullptr) return E_POINTER;
    *count = 0;
    // A zero max_count with a null array is allowed and asks for the count only; it then returns
    // ZAR_E_ARRAY_FULL whenever the project has groups.
    if (max_count < 0 || (max_count > 0 && groups == nullptr)) return E_INVALIDARG;
    try {
      std::vector<GUID> guids;
      // S_FALSE (no such project) becomes E_FAIL, so a missing project is a failure here rather
      // than an empty list.
      if (HRESULT hr = projects->ReadWorkstationGroups(key, &guids); hr != S_OK) {
        return FAILED(hr) ? hr : E_FAIL;
      }
      std::vector<ComPtr<IUnknown>> found;
      // With no GUIDs the manager is never looked up, so a project without groups answers S_OK and
      // zero even when no manager exists.
      if (!guids.empty()) {
        if (HRESULT hr = projects->ManagerWorkstationGroups(guids, &found); FAILED(hr)) return hr;
      }
      *count = static_cast<LONG>(found.size());
      if (max_count < *count) return ZAR_E_ARRAY_FULL;
      // Detach passes each reference on to the caller; a null entry stays null.
      for (size_t i = 0; i < found.size(); ++i) groups[i] = found[i].Detach();
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
};

std::string KeyFromBstr(BSTR key) { return Utf8FromBstr(key); }

// The groups stream: u16 version 1, u32 count, count 16-byte GUIDs. Bytes after them are
// ignored, as the Groups node's own reader ignores them.
constexpr uint16_t kGroupsStreamVersion = 1;
// Two bytes of version and four bytes of count, both little-endian.
constexpr size_t kGroupsHeaderBytes = 6;

// On false nothing has been appended, since every check comes before the loop; the vector is
// appended to, not cleared.
bool DecodeGroupsStream(const std::vector<uint8_t>& bytes, std::vector<GUID>* groups) {
  if (bytes.size() < kGroupsHeaderBytes) return false;
  const uint16_t version = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  const uint32_t count = static_cast<uint32_t>(bytes[2]) | static_cast<uint32_t>(bytes[3]) << 8 |
                         static_cast<uint32_t>(bytes[4]) << 16 |
                         static_cast<uint32_t>(bytes[5]) << 24;
  if (version != kGroupsStreamVersion) return false;
  // The count is compared with how many whole GUIDs the remaining bytes hold: 6 + 40 bytes hold 2
  // (the 8 spare bytes are ignored), so a count of 3 is refused.
  if (count > (bytes.size() - kGroupsHeaderBytes) / kGuidByteLength) return false;
  for (uint32_t i = 0; i < count; ++i) {
    groups->push_back(GuidFromBytes(bytes.data() + kGroupsHeaderBytes + i * kGuidByteLength));
  }
  return true;
}

}  // namespace

HRESULT GdxProjects::Create(std::shared_ptr<StoreDatabase> database,
                            ComPtr<GdxProjects>* projects) {
  // The object is filled before it is stored in *projects, so a failed creation leaves *projects
  // untouched.
  if (projects == nullptr) return E_POINTER;
  ComPtr<GdxProjects> created;
  if (HRESULT hr = CreateObject(&created); FAILED(hr)) return hr;
  created->database_ = std::move(database);
  *projects = std::move(created);
  return S_OK;
}

HRESULT GdxProjects::AddProject(const HostProject& project) {
  if (project.key.empty()) return E_INVALIDARG;
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  HostProject existing;
  // The existence check runs inside the transaction with the insert: S_OK means a project has the
  // key and gives STG_E_FILEALREADYEXISTS, a failure is passed on, and only S_FALSE goes on to
  // insert.
  if (HRESULT hr = FindProject(project.key, &existing); hr != S_FALSE) {
    return FAILED(hr) ? hr : STG_E_FILEALREADYEXISTS;
  }
  StoreStatement insert(*database_, "INSERT INTO projects (key, name) VALUES (?, ?)");
  if (HRESULT hr = insert.Bind(project.key).Bind(project.name).Run(); FAILED(hr)) return hr;
  return transaction.Commit();
}

HRESULT GdxProjects::ListProjects(std::vector<HostProject>* projects) {
  // Cleared first, so a failed open leaves an empty list; rows read before a failing step stay,
  // and the statement's result reports the failure.
  projects->clear();
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreStatement query(*database_, "SELECT key, name FROM projects ORDER BY key");
  while (query.Step()) projects->push_back({query.Text(0), query.Text(1)});
  return query.result();
}

HRESULT GdxProjects::FindProject(std::string_view key, HostProject* project) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreStatement query(*database_, "SELECT key, name FROM projects WHERE key = ?");
  query.Bind(key);
  if (query.Step()) {
    *project = {query.Text(0), query.Text(1)};
    return S_OK;
  }
  // Step returning false means either no row or an error; the statement's result tells which.
  return FAILED(query.result()) ? query.result() : S_FALSE;
}

HRESULT GdxProjects::ReadWorkstationGroups(std::string_view key, std::vector<GUID>* groups) {
  groups->clear();
  HostProject project;
  // S_FALSE for a missing project is returned as it is, with the list empty.
  if (HRESULT hr = FindProject(key, &project); hr != S_OK) return hr;
  StoreStatement query(*database_,
                       "SELECT guid FROM project_workstation_groups WHERE project_key = ?"
                       " ORDER BY position");
  query.Bind(key);
  while (query.Step()) {
    // A GUID that does not parse names no group, as one of a deleted group does not.
    if (std::optional<GUID> guid = ParseGuid(query.Text(0))) groups->push_back(*guid);
  }
  return query.result();
}

HRESULT GdxProjects::WriteWorkstationGroups(std::string_view key,
                                            const std::vector<GUID>& groups) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  HostProject project;
  // A missing project returns S_FALSE from inside the open transaction, before anything is
  // deleted.
  if (HRESULT hr = FindProject(key, &project); hr != S_OK) return hr;
  StoreStatement clear(*database_,
                       "DELETE FROM project_workstation_groups WHERE project_key = ?");
  if (HRESULT hr = clear.Bind(project.key).Run(); FAILED(hr)) return hr;
  int64_t position = 0;
  // A GUID already seen earlier in the list is skipped, and position counts only rows written, so
  // positions have no gaps: A, B, A, C writes A at 0, B at 1, C at 2.
  for (size_t i = 0; i < groups.size(); ++i) {
    if (std::find(groups.begin(), groups.begin() + static_cast<ptrdiff_t>(i), groups[i]) !=
        groups.begin() + static_cast<ptrdiff_t>(i)) {
      continue;
    }
    StoreStatement insert(*database_,
                          "INSERT INTO project_workstation_groups (project_key, position, guid)"
                          " VALUES (?, ?, ?)");
    // GUIDs are stored as formatted text, which ReadWorkstationGroups parses back, dropping any
    // that do not parse.
    if (HRESULT hr = insert.Bind(project.key).Bind(position++).Bind(FormatGuid(groups[i])).Run();
        FAILED(hr)) {
      return hr;
    }
  }
  return transaction.Commit();
}

template <typename Manager>
HRESULT GdxProjects::FindManager(ComPtr<Manager>* manager) {
  // No extension list, no extension for CLSID_ZARGatrix, or one that does not answer the Manager
  // interface all give E_FAIL, whatever the underlying error.
  if (extensions_ == nullptr) return E_FAIL;
  ComPtr<IUnknown> found;
  if (FAILED(extensions_->FindGdxExtension(CLSID_ZARGatrix, found.GetAddressOf())) ||
      FAILED(ComQuery(found.Get(), manager)) || !*manager) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT GdxProjects::ManagerWorkstationGroups(const std::vector<GUID>& guids,
                                              std::vector<ComPtr<IUnknown>>* groups) {
  groups->clear();
  ComPtr<IZARGatrix4> manager;
  if (HRESULT hr = FindManager(&manager); FAILED(hr)) return hr;
  std::vector<ComPtr<IZARACWorkstnGroup>> listed;
  // TakeWholeList gathers the manager's whole workstation group list through its max/count array
  // call; a failure there is passed on.
  if (HRESULT hr = TakeWholeList<IZARACWorkstnGroup>(
          [&](LONG max, LONG* count, IZARACWorkstnGroup** out) {
            return manager->GetWorkstnGroupList(max, count, out);
          },
          &listed);
      FAILED(hr)) {
    return hr;
  }
  // A deleted group keeps its place as an empty entry: the project still names it, and a
  // project whose groups are all gone must restrict everything, not count as unrestricted.
  for (const GUID& guid : guids) {
    // The entry is added before the search, so a GUID that matches no group leaves a null entry in
    // its place.
    ComPtr<IUnknown>& entry = groups->emplace_back();
    for (const ComPtr<IZARACWorkstnGroup>& group : listed) {
      ComPtr<IZARGUIDIdentification> identity;
      GUID wanted = guid;
      // A group that does not answer IZARGUIDIdentification is skipped as a non-match.
      if (FAILED(ComQuery(group.Get(), &identity)) || identity->IsEqualGUID(&wanted) != S_OK) {
        continue;
      }
      entry = ComPtr<IUnknown>(static_cast<IUnknown*>(group.Get()));
      // Only the first listed group with the GUID is taken.
      break;
    }
  }
  return S_OK;
}

HRESULT GdxProjects::ReadProjectGroups(std::string_view key, std::vector<GUID>* groups) {
  groups->clear();
  HostProject project;
  // Unlike ReadWorkstationGroups, a missing project is E_FAIL here, leaving S_FALSE to mean only
  // that the project has no committed item.
  if (HRESULT hr = FindProject(key, &project); hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
  // Committed bytes only: an item created but never committed has no document yet.
  StoreStatement query(*database_,
                       "SELECT i.version, s.data IS NULL, s.data FROM items i"
                       " LEFT JOIN streams s ON s.item_id = i.id AND s.name = ?"
                       " WHERE i.folder = ? AND i.name = ?");
  query.Bind(kProjectGroupsStream).Bind(kProjectsFolder).Bind(project.key);
  // No item row at all is S_FALSE.
  if (!query.Step()) return FAILED(query.result()) ? query.result() : S_FALSE;
  // Version 0 is an item that exists but was never committed, which also counts as no groups.
  if (query.Int(0) == 0) return S_FALSE;
  // A committed item without a Groups stream (the IS NULL column is 1) or with bytes that do not
  // decode is E_FAIL, with the list cleared.
  if (query.Int(1) != 0 || !DecodeGroupsStream(query.Blob(2), groups)) {
    groups->clear();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT GdxProjects::GetProjectGroups(BSTR project_key, BSTR, LONG max_count, LONG* count,
                                      IUnknown** groups) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  // The same array contract as GdxProject::GetWorkstationGroups: zero max_count with a null array
  // asks for the count.
  if (max_count < 0 || (max_count > 0 && groups == nullptr)) return E_INVALIDARG;
  try {
    std::vector<GUID> guids;
    const HRESULT read = ReadProjectGroups(KeyFromBstr(project_key), &guids);
    // Any read failure becomes E_FAIL, hiding the store's own error code.
    if (FAILED(read)) return E_FAIL;
    ComPtr<IZARGatrix> manager;
    // The manager is needed even for a project without an item, to learn the administrators group.
    if (FAILED(FindManager(&manager))) return E_FAIL;
    // Only S_FALSE adds the administrators GUID; a committed stream that holds zero GUIDs stays
    // empty and yields zero groups.
    if (read == S_FALSE) {
      GUID admins{};
      if (HRESULT hr = manager->GetAdminGroupGuid(&admins); FAILED(hr)) return hr;
      guids.push_back(admins);
    }
    std::vector<ComPtr<IZARACGroupObj>> listed;
    if (HRESULT hr = TakeWholeList<IZARACGroupObj>(
            [&](LONG max, LONG* count, IZARACGroupObj** out) {
              return manager->GetGroupList(max, count, out);
            },
            &listed);
        FAILED(hr)) {
      return hr;
    }
    std::vector<IZARACGroupObj*> chosen;
    // The outer loop over stored GUIDs keeps stored order; a GUID that names no group is dropped
    // here, where ManagerWorkstationGroups keeps a null entry.
    for (GUID guid : guids) {
      for (const ComPtr<IZARACGroupObj>& group : listed) {
        ComPtr<IZARGUIDIdentification> identity;
        // Null entries in the manager's list are skipped before they are queried.
        if (!group || FAILED(ComQuery(group.Get(), &identity)) ||
            identity->IsEqualGUID(&guid) != S_OK) {
          continue;
        }
        // A GUID stored twice names one group, which counts once.
        if (std::find(chosen.begin(), chosen.end(), group.Get()) == chosen.end()) {
          chosen.push_back(group.Get());
        }
        break;
      }
    }
    *count = static_cast<LONG>(chosen.size());
    if (max_count < *count) return ZAR_E_ARRAY_FULL;
    for (size_t i = 0; i < chosen.size(); ++i) {
      // AddRef gives the caller its own reference, since listed drops its references at return.
      chosen[i]->AddRef();
      groups[i] = chosen[i];
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT GdxProjects::GetProject(BSTR project_key, BSTR, IUnknown** project) {
  if (project == nullptr) return E_POINTER;
  *project = nullptr;
  try {
    const std::string key = KeyFromBstr(project_key);
    HostProject found;
    // Any FindProject result other than S_OK, a store error included, becomes E_FAIL with *project
    // null.
    if (HRESULT hr = FindProject(key, &found); hr != S_OK) return E_FAIL;
    ComPtr<GdxProject> created;
    if (HRESULT hr = GdxProject::CreateObject(&created); FAILED(hr)) return hr;
    // The project holds this object, so its later GetWorkstationGroups calls reach the same store
    // and extension list.
    created->projects = ComPtr<GdxProjects>(this);
    // The key kept is the one found in the store, not the caller's text.
    created->key = found.key;
    *project = static_cast<IGdxProjectWorkstations*>(created.Detach());
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
