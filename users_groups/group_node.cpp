#include "users_groups/group_node.h"

#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "resources/ids.h"
#include "users_groups/com_node_link.h"
#include "users_groups/group_obj.h"
#include "users_groups/membership_changes.h"
#include "users_groups/record_identity.h"

namespace {

// Help topics of the group node: by the group's name, and of the record's properties.
constexpr LONG kAdminGroupTopic = 3240;
constexpr LONG kEveryoneGroupTopic = 3230;
constexpr LONG kGroupTopic = 3210;
constexpr LONG kNameTopic = 3000;
constexpr LONG kDescriptionTopic = 3001;

// What a part tells of its last Load; a part that keeps no outcome read its own version.
LONG LoadOutcomeOf(IUnknown* part) {
  ComPtr<IZARLoadOutcome> outcome;
  LONG value = kLoadOutcomeRead;
  if (SUCCEEDED(ComQuery(part, &outcome)) && FAILED(outcome->GetLoadOutcome(&value))) {
    value = kLoadOutcomeRead;
  }
  return value;
}

}  // namespace

HRESULT ZARACGroup::Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                               IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  NoteMembershipChange();
  ComQuery(parent, &list_);
  ComQuery(parent, &list_removal_);
  // Every part that can be made is made; the first failure is the answer, and each later use
  // tests for a missing part.
  HRESULT result = CreateInProcess(CLSID_ZARACGroupObj, &record_);
  if (record_) record_->Initialize(sink, extensions, NodeUnknown());
  if (HRESULT hr = CreateInProcess(CLSID_ZARACUserListShadow, &users_); SUCCEEDED(result)) {
    result = hr;
  }
  if (HRESULT hr = CreateInProcess(CLSID_ZARACPermsList, &perms_); SUCCEEDED(result)) {
    result = hr;
  }
  children_.clear();
  if (users_) children_.emplace_back(ComNodeLink<IZARACUserListShadow_Priv>::Make(users_.Get()));
  if (perms_) children_.emplace_back(ComNodeLink<IZARACPermsList_Priv>::Make(perms_.Get()));
  if (users_) users_->Initialize(window, sink, extensions, NodeUnknown());
  if (perms_) perms_->Initialize(window, sink, extensions, NodeUnknown());
  return SUCCEEDED(result) ? S_OK : result;
}

HRESULT ZARACGroup::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACGroup::ShutdownParts() {
  NoteMembershipChange();
  if (record_) record_->Shutdown();
  record_ = nullptr;
  const NodeList children = std::move(children_);
  children_.clear();
  for (const auto& child : children) child->ShutdownNode();
  users_ = nullptr;
  perms_ = nullptr;
  list_ = nullptr;
  list_removal_ = nullptr;
}

HRESULT ZARACGroup::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

HRESULT ZARACGroup::SetName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (record_) record_->put_Name(name);
  return S_OK;
}

HRESULT ZARACGroup::GetGroupObject(IZARACGroupObj** record) {
  if (record == nullptr) return E_POINTER;
  *record = record_.Get();
  if (*record == nullptr) return E_FAIL;
  (*record)->AddRef();
  return S_OK;
}

HRESULT ZARACGroup::UserAddedToGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  return users_ ? users_->UserAddedToGroup(group, user) : E_FAIL;
}

HRESULT ZARACGroup::UserRemovedFromGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  return users_ ? users_->UserRemovedFromGroup(group, user) : E_FAIL;
}

HRESULT ZARACGroup::GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                                 IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!perms_) {
    if (actual_size != nullptr) *actual_size = 0;
    return E_FAIL;
  }
  return perms_->GetPermsList(perm_type, max_size, actual_size, perms);
}

HRESULT ZARACGroup::IsUserInGroup(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  return users_ ? users_->IsUserInList(user) : S_FALSE;
}

HRESULT ZARACGroup::Reset(eResetType type) {
  ModuleStateScope scope(ExtensionModuleState());
  if (record_) record_->Reset(type);
  if (perms_) perms_->Reset(type);
  return S_OK;
}

HRESULT ZARACGroup::GetUsersInGroup(LONG max_size, LONG* actual_size, IZARACUserObj** users) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!users_) {
    if (actual_size != nullptr) *actual_size = 0;
    return E_FAIL;
  }
  return users_->GetUserList(max_size, actual_size, users);
}

HRESULT ZARACGroup::CanChangeName(GUID* group, BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  // A group that no list holds has no other names to clash with.
  ComPtr<IZARACGroupListSink> list = list_;
  return list ? list->CanChangeName(group, name) : S_OK;
}

HRESULT ZARACGroup::NameChanged(GUID*) {
  ModuleStateScope scope(ExtensionModuleState());
  // The Groups node sorts its children again under the new name.
  state().ResortSiblings();
  return S_OK;
}

HRESULT ZARACGroup::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACGroup;
  return S_OK;
}

HRESULT ZARACGroup::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

// A record or a Permissions node of another version has left the stream somewhere inside the
// group's record, so nothing after it can be read: that stops the load. Damage the Permissions
// node could not report is kept for the group list to report.
HRESULT ZARACGroup::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  load_outcome_ = kLoadOutcomeRead;
  ComPtr<IPersistStream> record;
  ComPtr<IPersistStream> perms;
  if (FAILED(ComQuery(record_.Get(), &record)) || FAILED(ComQuery(perms_.Get(), &perms))) {
    return E_FAIL;
  }
  if (HRESULT hr = record->Load(stream); FAILED(hr)) return hr;
  if (LoadOutcomeOf(record.Get()) == kLoadOutcomeOtherVersion) {
    load_outcome_ = kLoadOutcomeOtherVersion;
    return STG_E_DOCFILECORRUPT;
  }
  if (HRESULT hr = perms->Load(stream); FAILED(hr)) return hr;
  switch (LoadOutcomeOf(perms.Get())) {
    case kLoadOutcomeOtherVersion:
      load_outcome_ = kLoadOutcomeOtherVersion;
      return STG_E_DOCFILECORRUPT;
    case kLoadOutcomeDamaged:
      load_outcome_ = kLoadOutcomeDamaged;
      break;
    default:
      break;
  }
  dirty_ = false;
  return S_OK;
}

// The first failure is passed up, so that no short record is ever committed.
HRESULT ZARACGroup::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<IPersistStream> record;
  ComPtr<IPersistStream> perms;
  if (FAILED(ComQuery(record_.Get(), &record)) || FAILED(ComQuery(perms_.Get(), &perms))) {
    return E_FAIL;
  }
  if (HRESULT hr = record->Save(stream, TRUE); FAILED(hr)) return hr;
  if (HRESULT hr = perms->Save(stream, TRUE); FAILED(hr)) return hr;
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACGroup::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  ComPtr<IPersistStream> record;
  ComPtr<IPersistStream> perms;
  if (FAILED(ComQuery(record_.Get(), &record)) || FAILED(ComQuery(perms_.Get(), &perms))) {
    return E_FAIL;
  }
  ULARGE_INTEGER record_size{};
  ULARGE_INTEGER perms_size{};
  if (HRESULT hr = record->GetSizeMax(&record_size); FAILED(hr)) return hr;
  if (HRESULT hr = perms->GetSizeMax(&perms_size); FAILED(hr)) return hr;
  size->QuadPart = record_size.QuadPart + perms_size.QuadPart;
  return S_OK;
}

HRESULT ZARACGroup::GetLoadOutcome(LONG* outcome) {
  if (outcome == nullptr) return E_POINTER;
  *outcome = load_outcome_;
  return S_OK;
}

HRESULT ZARACGroup::DeleteStale() {
  ModuleStateScope scope(ExtensionModuleState());
  return Delete(Deletion::kStale);
}

HRESULT ZARACGroup::DeleteCommand() { return Delete(Deletion::kCommand); }

HRESULT ZARACGroup::Delete(Deletion deletion) {
  // While a check-out is undone or the data set is read again, and whenever it is not checked
  // out here, the group goes without asking.
  if (!state().ConfirmDelete(IDS_DELETE_GROUP_CONFIRM, IDS_DELETE_GROUP_CAPTION)) return S_OK;
  ComPtr<ZARACGroup> hold(this);
  Bstr name;
  GUID guid{};
  if (record_) record_->get_Name(name.Out());
  if (deletion == Deletion::kCommand && name.IsNull()) return S_FALSE;
  RecordGuid(record_.Get(), &guid);
  // The removal shuts this node down, which lets go of the list and the extension list.
  ComPtr<IGdxExtensions> extensions = node_state().extensions();
  // This very node goes, not the first of its name: a loaded data set may hold two groups of one
  // name.
  ComPtr<IZARACGroupListRemoval> list = list_removal_;
  if (list) list->RemoveGroupNode(NodeUnknown());
  ComPtr<IGdxExtPropNotify> notify;
  if (SUCCEEDED(ComQuery(extensions.Get(), &notify))) notify->ObjectDeleted(&guid);
  return S_OK;
}

void ZARACGroup::NotifyObjectDeleted(const GUID* object) {
  ComPtr<ZARACGroup> hold(this);
  for (const auto& child : ChildNodes()) child->NotifyObjectDeleted(object);
  OwnObjectDeleted(object);
}

void ZARACGroup::OwnObjectDeleted(const GUID* object) {
  if (!IsOwnRecord(object)) return;
  RemoveFromNavigator();
  // By identity: another group may carry the same name.
  ComPtr<IZARACGroupListRemoval> list = list_removal_;
  if (list) list->RemoveGroupNode(NodeUnknown());
}

LONG ZARACGroup::OwnPropChanged(const GUID* object, LONG property_id) {
  return AnswerOwnChange(IsOwnRecord(object), property_id, ZARACGroupObj::kNameId);
}

bool ZARACGroup::IsOwnRecord(const GUID* object) { return IsRecordOf(record_.Get(), object); }

HRESULT ZARACGroup::Label(BSTR* name) { return record_ ? record_->get_Name(name) : S_OK; }

LONG ZARACGroup::CompanionTopic() {
  Bstr name;
  if (record_) record_->get_Name(name.Out());
  if (IsAdminGroupName(name.Get())) return kAdminGroupTopic;
  if (IsEveryoneGroupName(name.Get())) return kEveryoneGroupTopic;
  return kGroupTopic;
}

bool ZARACGroup::HandlesCommand(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kCommandHelp;
}

bool ZARACGroup::HasCommandText(LONG command) const {
  return command == kCommandDelete || command == kCommandRename || command == kCommandProperties;
}

bool ZARACGroup::HasBuiltInName() const {
  Bstr name;
  if (record_) record_->get_Name(name.Out());
  return IsBuiltInGroupName(name.Get());
}

HRESULT ZARACGroup::InspectedRecord(ComPtr<IDispatch>* record) {
  return ComQuery(record_.Get(), record);
}

LONG ZARACGroup::PropertyHelpTopic(DISPID id) {
  switch (id) {
    case ZARACGroupObj::kNameId: return kNameTopic;
    case ZARACGroupObj::kDescriptionId: return kDescriptionTopic;
    default: return id;
  }
}

HRESULT ZARACGroup::PutName(BSTR name) { return record_ ? record_->put_Name(name) : E_FAIL; }
