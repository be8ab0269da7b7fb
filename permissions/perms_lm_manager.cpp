#include "permissions/perms_lm_manager.h"

#include "idl/gatrix_classes.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "util/coding.h"
#include "util/stream_words.h"

namespace {

using Getter = HRESULT (IZARACPermsLMManager::*)(VARIANT_BOOL*);
using Setter = HRESULT (IZARACPermsLMManager::*)(VARIANT_BOOL);

struct RightInfo {
  DISPID id;
  uint32_t since;  // the stream version that added it
  uint32_t cleared_message;
  uint32_t set_message;
  LONG help_topic;  // 0: none
  Getter get;
  Setter put;
};

#define GATRIX_ACCESSORS(Name) &IZARACPermsLMManager::get_##Name, &IZARACPermsLMManager::put_##Name

// In stream order.
constexpr RightInfo kRights[PermsLMManager::kRightCount] = {
    {8, 1, IDS_LMM_EDIT_PROJECT_LIST_CLEARED, IDS_LMM_EDIT_PROJECT_LIST_SET, 3061,
     GATRIX_ACCESSORS(EditProjectList)},
    {7, 1, IDS_LMM_EDIT_GATRIX_CLEARED, IDS_LMM_EDIT_GATRIX_SET, 3062,
     GATRIX_ACCESSORS(EditGatrix)},
    {6, 1, IDS_LMM_EDIT_AUDIT_TRAIL_CLEARED, IDS_LMM_EDIT_AUDIT_TRAIL_SET, 3063,
     GATRIX_ACCESSORS(EditAuditTrail)},
    {5, 1, IDS_LMM_CHANGE_ALL_PASSWORDS_CLEARED, IDS_LMM_CHANGE_ALL_PASSWORDS_SET, 3064,
     GATRIX_ACCESSORS(ChangeAllPasswords)},
    {4, 1, IDS_LMM_CHANGE_PASSWORD_CLEARED, IDS_LMM_CHANGE_PASSWORD_SET, 3065,
     GATRIX_ACCESSORS(ChangePassword)},
    {3, 1, IDS_LMM_OVERRIDE_CHECKOUT_CLEARED, IDS_LMM_OVERRIDE_CHECKOUT_SET, 3069,
     GATRIX_ACCESSORS(OverrideCheckout)},
    {2, 1, IDS_LMM_GET_CLEARED, IDS_LMM_GET_SET, 3067, GATRIX_ACCESSORS(Get)},
    {1, 1, IDS_LMM_CHECK_IN_OUT_CLEARED, IDS_LMM_CHECK_IN_OUT_SET, 3068,
     GATRIX_ACCESSORS(CheckInOut)},
    {9, 1, IDS_LMM_LABEL_CLEARED, IDS_LMM_LABEL_SET, 3066, GATRIX_ACCESSORS(Label)},
    {10, 1, IDS_LMM_EDIT_EVENT_LIST_CLEARED, IDS_LMM_EDIT_EVENT_LIST_SET, 3060,
     GATRIX_ACCESSORS(EditEventList)},
    {11, 2, IDS_LMM_EDIT_LAYOUTS_CLEARED, IDS_LMM_EDIT_LAYOUTS_SET, 30000,
     GATRIX_ACCESSORS(EditLayouts)},
    {12, 3, IDS_LMM_EDIT_CUSTOM_SETTINGS_CLEARED, IDS_LMM_EDIT_CUSTOM_SETTINGS_SET, 30001,
     GATRIX_ACCESSORS(EditCustomSettings)},
    {13, 4, IDS_LMM_EDIT_PROJECT_APPROVAL_LIST_CLEARED, IDS_LMM_EDIT_PROJECT_APPROVAL_LIST_SET,
     30002, GATRIX_ACCESSORS(EditProjectApprovalList)},
    {14, 5, IDS_LMM_DESTROY_PROJECT_CLEARED, IDS_LMM_DESTROY_PROJECT_SET, 0,
     GATRIX_ACCESSORS(DestroyProject)},
    {15, 5, IDS_LMM_SET_MASTER_CLEARED, IDS_LMM_SET_MASTER_SET, 30003, GATRIX_ACCESSORS(SetMaster)},
    {16, 6, IDS_LMM_UNLOCK_CLIENT_CLEARED, IDS_LMM_UNLOCK_CLIENT_SET, 30004,
     GATRIX_ACCESSORS(UnlockClient)},
    {17, 7, IDS_LMM_CREATE_NON_SERVER_PROJECTS_CLEARED, IDS_LMM_CREATE_NON_SERVER_PROJECTS_SET,
     30005, GATRIX_ACCESSORS(CreateNonServerProjects)},
    {18, 8, IDS_LMM_EDIT_VOD_NETWORK_LIST_CLEARED, IDS_LMM_EDIT_VOD_NETWORK_LIST_SET, 0,
     GATRIX_ACCESSORS(EditVODNetworkList)},
    {19, 9, IDS_LMM_EDIT_REPORTS_CLEARED, IDS_LMM_EDIT_REPORTS_SET, 0,
     GATRIX_ACCESSORS(EditReports)},
    {20, 10, IDS_LMM_EDIT_SYSTEM_CONFIG_CLEARED, IDS_LMM_EDIT_SYSTEM_CONFIG_SET, 0,
     GATRIX_ACCESSORS(EditSystemConfig)},
};

#undef GATRIX_ACCESSORS

// Rights that the administrators group always holds, whatever its stored set says: every right
// added after the first version.
constexpr int kFirstLaterRight = PermsLMManager::kEditLayouts;

constexpr DISPID kHiddenProperty = 14;  // DestroyProject
constexpr DISPID kLastNamedProperty = 20;
// Name, header and the twenty rights of two bytes each, apart from the name's characters.
constexpr ULONGLONG kSizeWithoutName = 68;

}  // namespace

PermsLMManager::PermsLMManager() { Reset(ertEveryone); }

DispatchEntries<PermsLMManager> PermsLMManager::DispatchMembers() {
  using D = DispatchOf<PermsLMManager>;
  using M = PermsLMManager;
#define GATRIX_ENTRY(id, Name) \
  { id, u## #Name, D::Get<&M::get_##Name>, D::Put<&M::put_##Name>, nullptr, VT_BOOL }
  static constexpr DispatchEntry<PermsLMManager> kTable[] = {
      GATRIX_ENTRY(1, CheckInOut),
      GATRIX_ENTRY(2, Get),
      GATRIX_ENTRY(3, OverrideCheckout),
      GATRIX_ENTRY(4, ChangePassword),
      GATRIX_ENTRY(5, ChangeAllPasswords),
      GATRIX_ENTRY(6, EditAuditTrail),
      GATRIX_ENTRY(7, EditGatrix),
      GATRIX_ENTRY(8, EditProjectList),
      GATRIX_ENTRY(9, Label),
      GATRIX_ENTRY(10, EditEventList),
      GATRIX_ENTRY(11, EditLayouts),
      GATRIX_ENTRY(12, EditCustomSettings),
      GATRIX_ENTRY(13, EditProjectApprovalList),
      GATRIX_ENTRY(14, DestroyProject),
      GATRIX_ENTRY(15, SetMaster),
      GATRIX_ENTRY(16, UnlockClient),
      GATRIX_ENTRY(17, CreateNonServerProjects),
      GATRIX_ENTRY(18, EditVODNetworkList),
      GATRIX_ENTRY(19, EditReports),
      GATRIX_ENTRY(20, EditSystemConfig),
  };
#undef GATRIX_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT PermsLMManager::Reset(eResetType type) {
  ModuleStateScope scope(ExtensionModuleState());
  switch (type) {
    case ertDeleted:
      rights_.fill(VARIANT_FALSE);
      return S_OK;
    case ertAdmin:
      rights_.fill(VARIANT_TRUE);
      return S_OK;
    case ertEveryone:
      rights_.fill(VARIANT_FALSE);
      rights_[kChangePassword] = VARIANT_TRUE;
      rights_[kGet] = VARIANT_TRUE;
      return S_OK;
    default:  // the built-in administrator has no preset of its own here
      return E_FAIL;
  }
}

HRESULT PermsLMManager::Clone(IZARACPermsObj** copy) {
  ModuleStateScope scope(ExtensionModuleState());
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  ComPtr<IZARACPermsObj> created;
  ComPtr<IZARACPermsLMManager> rights;
  if (HRESULT hr = NewClone(CLSID_ZARACPermsLMManager, &created, &rights); FAILED(hr)) return hr;
  // The clone is not attached: its setters store every value unchecked.
  for (int i = 0; i < kRightCount; ++i) ((*rights.Get()).*kRights[i].put)(rights_[i]);
  *copy = created.Detach();
  return S_OK;
}

HRESULT PermsLMManager::Merge(IZARACPermsObj* target) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACPermsLMManager> rights;
  if (target == nullptr || FAILED(ComQuery(target, &rights))) return S_OK;
  // Merging only ever grants: a right cleared here leaves the target's value alone.
  for (int i = 0; i < kRightCount; ++i) {
    if (rights_[i] != 0) ((*rights.Get()).*kRights[i].put)(rights_[i]);
  }
  return S_OK;
}

HRESULT PermsLMManager::GetRight(Right right, VARIANT_BOOL* value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value == nullptr) return E_POINTER;
  *value = rights_[right];
  return S_OK;
}

HRESULT PermsLMManager::PutRight(Right right, VARIANT_BOOL value) {
  ModuleStateScope scope(ExtensionModuleState());
  const RightInfo& info = kRights[right];
  const int message = static_cast<int>(value != 0 ? info.set_message : info.cleared_message);
  if (!ApprovePermissionChange(value, rights_[right], message, nullptr, nullptr)) return E_FAIL;
  rights_[right] = value;
  return S_OK;
}

HRESULT PermsLMManager::GetClassID(CLSID* clsid) {
  ModuleStateScope scope(ExtensionModuleState());
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACPermsLMManager;
  return S_OK;
}

HRESULT PermsLMManager::IsDirty() {
  ModuleStateScope scope(ExtensionModuleState());
  return dirty_ != 0 ? S_OK : S_FALSE;
}

HRESULT PermsLMManager::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  // Read into locals: a record cut short changes nothing.
  uint32_t version = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  Bstr stored;
  if (HRESULT hr = ReadStreamString(stream, stored.Out()); FAILED(hr)) return hr;
  std::array<VARIANT_BOOL, kRightCount> rights = rights_;
  // A version 0 record holds what version 1 holds; fields of versions after ours are not read.
  const uint32_t readable = version == 0 ? 1 : version;
  for (int i = 0; i < kRightCount; ++i) {
    if (kRights[i].since > readable) continue;
    int16_t value = 0;
    HRESULT hr =
        i == kEditSystemConfig ? ReadStreamWord(stream, &value) : ReadVariantBool(stream, &value);
    if (FAILED(hr)) return hr;
    rights[i] = value;
  }

  KeepStoredName(stored.Get());
  rights_ = rights;
  // Old writers stored a granted EditEventList as 1.
  if (rights_[kEditEventList] == 1) rights_[kEditEventList] = VARIANT_TRUE;
  if (InAdminGroup()) {
    for (int i = kFirstLaterRight; i < kRightCount; ++i) rights_[i] = VARIANT_TRUE;
  }
  // The dirty flag stays as it was: a loaded set is saved again in the current layout.
  MarkLoaded();
  return S_OK;
}

HRESULT PermsLMManager::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteU32(stream, version_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, name()); FAILED(hr)) return hr;
  for (int i = 0; i < kRightCount; ++i) {
    HRESULT hr = i == kEditSystemConfig ? WriteStreamWord(stream, rights_[i])
                                        : WriteVariantBool(stream, rights_[i]);
    if (FAILED(hr)) return hr;
  }
  dirty_ = 0;
  return S_OK;
}

HRESULT PermsLMManager::GetSizeMax(ULARGE_INTEGER* size) {
  ModuleStateScope scope(ExtensionModuleState());
  if (size == nullptr) return E_POINTER;
  size->QuadPart = SysStringLen(name()) + kSizeWithoutName;
  return S_OK;
}

HRESULT PermsLMManager::IsPropertyHidden(IDispatch*, DISPID id, LONG* hidden) {
  ModuleStateScope scope(ExtensionModuleState());
  if (hidden == nullptr) return E_POINTER;
  *hidden = id == kHiddenProperty ? 1 : 0;
  return S_OK;
}

HRESULT PermsLMManager::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text != nullptr) *text = nullptr;
  if (result != nullptr) *result = 0;
  if (id < 0 || id > kLastNamedProperty || text == nullptr || result == nullptr) return S_OK;
  *text = BstrFromUtf8(LoadResourceString(static_cast<int>(IDS_LMM_NAME_NAME) + id)).Detach();
  *result = 1;
  return S_OK;
}

LONG PermsLMManager::GetHelpTopic() const { return 3330; }

LONG PermsLMManager::GetCompanionHelpTopic() const { return 3350; }

LONG PermsLMManager::GetPropertyHelpTopic(DISPID id) const {
  for (const RightInfo& info : kRights) {
    if (info.id == id) return info.help_topic;
  }
  return 0;
}
