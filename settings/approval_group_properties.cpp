/*
 * Keeps a two-by-two grid of approval group cells, addressed by an action row and an approver
 * column, and exposes them as a COM object whose dispatch table maps DISPIDs 39 to 52 onto its
 * methods and four cell properties. Initialize must run first: it binds the login, manager and
 * audit objects and picks the settings or override level that later calls check. PutApprovalGroup
 * is the one path that changes a cell's name: it resolves the GUID, marks the object dirty, and,
 * unless initializing, notifies the login and audits the change. The named property accessors are
 * thin wrappers over GetApprovalGroup and PutApprovalGroup.
 */
#include "settings/approval_group_properties.h"

#include <mutex>

#include "hostapi/gdx_extensions.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/system/locale.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"

namespace {

// Assigned to help_file_ on every Initialize call, whatever the context passed.
constexpr char16_t kHelpFile[] = u"VEDUZar.chm";

// The property of a cell for the change notification: 0 unless both bits are exactly 1 or 2.
LONG CellPropertyId(LONG action, LONG approver) {
  const bool plain = (action == 1 || action == 2) && (approver == 1 || approver == 2);
  // Row-major order: action 2, approver 1 gives 49 + 2 + 0 = 51, the DISPID of
  // ApprovalGroupDestroy1; a bit of 3, which FindCell accepts, gives 0 here.
  return plain ? ZARGatrixESigApprovalGroupProperties::kFirstCellId + (action - 1) * 2 +
                     (approver - 1)
               : 0;
}

}  // namespace

std::u16string_view NotAssignedText() {
  // Held by the module, so the text goes when the module is unloaded. An empty load (no
  // language library yet) is tried again on the next use.
  static std::mutex guard;
  static std::u16string text;
  // The lock covers the empty check and the assignment together; once text is non-empty it is
  // never reassigned, so views returned earlier stay valid.
  std::lock_guard lock(guard);
  if (text.empty()) text = Utf8ToUtf16(LoadResourceString(IDS_NOT_ASSIGNED));
  return text;
}

bool ApprovalCellIndex(LONG value, int* index) {
  // On failure *index is not written, so the caller's own initial value stays.
  if (value < 1 || value >= 4) return false;
  *index = value == 1 ? 0 : 1;
  return true;
}

ZARGatrixESigApprovalGroupProperties::ZARGatrixESigApprovalGroupProperties() {
  ModuleStateScope scope(ExtensionModuleState());
  // Converted once and copied into both names of all four cells; each guid stays all zero.
  const Bstr not_assigned(NotAssignedText());
  for (auto& row : cells_) {
    for (Cell& cell : row) {
      cell.name = not_assigned;
      cell.settings_name = not_assigned;
    }
  }
}

ZARGatrixESigApprovalGroupProperties::~ZARGatrixESigApprovalGroupProperties() = default;

// Property entries carry a getter and putter and no call; method entries carry a call and the
// VARIANT type of their result.
DispatchEntries<ZARGatrixESigApprovalGroupProperties>
ZARGatrixESigApprovalGroupProperties::DispatchMembers() {
  using T = ZARGatrixESigApprovalGroupProperties;
  using D = DispatchOf<T>;
  // GetApprovalGroup and SetDefaultGroup take GUIDs, which no VARIANT carries: vtable only.
  static constexpr DispatchEntry<T> kTable[] = {
      {39, u"Initialize", nullptr, nullptr, D::Call<&T::Initialize>, VT_EMPTY},
      {40, u"RefreshGroups", nullptr, nullptr, D::Call<&T::RefreshGroups>, VT_EMPTY},
      {41, u"Property", nullptr, nullptr, D::Call<&T::get_Property>, VT_VARIANT},
      {42, u"AutoExpandNextTime", nullptr, nullptr, D::Call<&T::AutoExpandNextTime>, VT_EMPTY},
      {44, u"PutApprovalGroup", nullptr, nullptr, D::Call<&T::PutApprovalGroup>, VT_EMPTY},
      {46, u"GetDefaultString", nullptr, nullptr, D::Call<&T::GetDefaultString>, VT_BSTR},
      {47, u"GetNotAssignedString", nullptr, nullptr, D::Call<&T::GetNotAssignedString>,
       VT_BSTR},
      {48, u"SetReadOnly", nullptr, nullptr, D::Call<&T::SetReadOnly>, VT_EMPTY},
      {49, u"ApprovalGroupCheckin1", D::Get<&T::get_ApprovalGroupCheckin1>,
       D::Put<&T::put_ApprovalGroupCheckin1>, nullptr, VT_BSTR},
      {50, u"ApprovalGroupCheckin2", D::Get<&T::get_ApprovalGroupCheckin2>,
       D::Put<&T::put_ApprovalGroupCheckin2>, nullptr, VT_BSTR},
      {51, u"ApprovalGroupDestroy1", D::Get<&T::get_ApprovalGroupDestroy1>,
       D::Put<&T::put_ApprovalGroupDestroy1>, nullptr, VT_BSTR},
      {52, u"ApprovalGroupDestroy2", D::Get<&T::get_ApprovalGroupDestroy2>,
       D::Put<&T::put_ApprovalGroupDestroy2>, nullptr, VT_BSTR},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

ZARGatrixESigApprovalGroupProperties::Cell* ZARGatrixESigApprovalGroupProperties::FindCell(
    LONG action, LONG approver) {
  int row = 0, column = 0;
  // Both bits must map, or the cell is null; action 3 lands on the same row as action 2.
  if (!ApprovalCellIndex(action, &row) || !ApprovalCellIndex(approver, &column)) return nullptr;
  return &cells_[row][column];
}

std::u16string ZARGatrixESigApprovalGroupProperties::DefaultText(const Cell& cell) const {
  // The format resource is loaded on each call, and the cell's settings_name fills its single
  // argument.
  return FormatResourceText(Utf8ToUtf16(LoadResourceString(IDS_APPROVAL_GROUP_DEFAULT)),
                            {cell.settings_name.View()});
}

HRESULT ZARGatrixESigApprovalGroupProperties::Initialize(IGdxConnect* login, IZARGatrix* manager,
                                                         IZARESigApprovalGroupAudit* audit,
                                                         LONG read_only, LONG context) {
  ModuleStateScope scope(ExtensionModuleState());
  // Groups of another manager (or of none) are no answer for this one; dropping them also lets
  // an owner break the references that lead back to it.
  if (manager != manager_.Get()) ClearGroupCache();
  login_ = login;
  manager_ = manager;
  audit_ = audit;
  read_only_ = read_only != 0;
  help_file_ = Bstr(kHelpFile);
  // The pointers, read-only flag and help file are already replaced here, so a bad context returns
  // E_FAIL yet keeps the previous context_ with the new bindings.
  if (context != kSettingsLevel && context != kOverrideLevel) return E_FAIL;
  context_ = context;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::RefreshGroups() {
  ModuleStateScope scope(ExtensionModuleState());
  // Invalidated first so EnsureGroupCache fetches again instead of returning early; the result is
  // S_OK whatever the fetch does.
  cache_valid_ = false;
  EnsureGroupCache();
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::get_Property(LONG dispid, VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  // A DISPID inside this range with no table entry, such as 43 or 45, is left to Invoke to reject.
  if (dispid < 39 || dispid > kLastCellId) return E_INVALIDARG;
  if (value == nullptr) return E_POINTER;
  // Initialized before Invoke so the caller holds a valid empty VARIANT even if Invoke writes
  // nothing.
  VariantInit(value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return static_cast<IZARGatrixESigApprovalGroupProperties*>(this)->Invoke(
      dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value, nullptr,
      nullptr);
}

HRESULT ZARGatrixESigApprovalGroupProperties::AutoExpandNextTime() {
  auto_expand_ = true;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetApprovalGroup(LONG action, LONG approver,
                                                               BSTR* group, GUID* group_guid) {
  ModuleStateScope scope(ExtensionModuleState());
  const Cell* cell = FindCell(action, approver);
  // The address is checked before the pointer, so a bad address with a null group gives S_FALSE,
  // not E_POINTER.
  if (cell == nullptr) return S_FALSE;
  if (group == nullptr) return E_POINTER;
  *group = nullptr;
  AssignBSTR(group, cell->name.Get());
  // Optional; the property getters pass null and receive only the name.
  if (group_guid != nullptr) *group_guid = cell->guid;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::PutApprovalGroup(LONG action, LONG approver,
                                                               BSTR group, LONG initializing) {
  ModuleStateScope scope(ExtensionModuleState());
  Cell* cell = FindCell(action, approver);
  if (cell == nullptr) return S_FALSE;
  // A null BSTR stands for the not-assigned text; the length comes from SysStringLen, so embedded
  // nulls are kept.
  Bstr name = group != nullptr ? Bstr(std::u16string_view(group, SysStringLen(group)))
                               : Bstr(NotAssignedText());
  // A case-only rename such as "Approvers" to "APPROVERS" counts as no change: the old spelling
  // stays and nothing is marked, notified or audited.
  if (EqualsIgnoringAsciiCase(name.View(), cell->name.View())) return S_OK;

  dirty_ = true;
  cell->guid = FindGroupGuid(name.View());
  // The old name is moved out before the new one is stored, so the audit can report both.
  Bstr previous = std::move(cell->name);
  cell->name = name;
  // Initializing still marks the object dirty and updates the GUID, but skips notification and
  // audit.
  if (initializing != 0) return S_OK;

  // Both are best effort: neither result changes the answer.
  if (context_ == kSettingsLevel && login_) {
    ComPtr<IGdxExtPropNotify> notify;
    if (SUCCEEDED(ComQuery(login_.Get(), &notify))) {
      // A cell outside the plain 1 and 2 range is reported with property id 0.
      notify->PropChanged(&DefaultApprovalGroupGuid, CellPropertyId(action, approver));
    }
  }
  if (audit_) audit_->AuditApprovalGroupChange(action, approver, previous.Get(), name.Get());
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::SetDefaultGroup(LONG action, LONG approver,
                                                              GUID group_guid) {
  ModuleStateScope scope(ExtensionModuleState());
  Cell* cell = FindCell(action, approver);
  if (cell == nullptr || context_ != kOverrideLevel) return S_FALSE;
  // Only the override level keeps settings_name; DefaultText and GetDefaultString read it back.
  cell->settings_name = FindGroupName(group_guid);
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetDefaultString(LONG action, LONG approver,
                                                               BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  const Cell* cell = FindCell(action, approver);
  if (cell == nullptr || context_ != kOverrideLevel) return S_FALSE;
  if (text == nullptr) return E_POINTER;
  *text = Bstr(DefaultText(*cell)).Detach();
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetNotAssignedString(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  *text = Bstr(NotAssignedText()).Detach();
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::SetReadOnly(LONG read_only) {
  read_only_ = read_only != 0;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::get_ApprovalGroupCheckin1(BSTR* group) {
  // Action first, approver second, in the same row-major order as CellPropertyId, so DISPIDs 49 to
  // 52 match these four accessors.
  return GetApprovalGroup(1, 1, group, nullptr);
}
HRESULT ZARGatrixESigApprovalGroupProperties::put_ApprovalGroupCheckin1(BSTR group) {
  // A put through the property passes initializing 0, so every real change is notified and
  // audited.
  return PutApprovalGroup(1, 1, group, 0);
}
HRESULT ZARGatrixESigApprovalGroupProperties::get_ApprovalGroupCheckin2(BSTR* group) {
  return GetApprovalGroup(1, 2, group, nullptr);
}
HRESULT ZARGatrixESigApprovalGroupProperties::put_ApprovalGroupCheckin2(BSTR group) {
  return PutApprovalGroup(1, 2, group, 0);
}
HRESULT ZARGatrixESigApprovalGroupProperties::get_ApprovalGroupDestroy1(BSTR* group) {
  return GetApprovalGroup(2, 1, group, nullptr);
}
HRESULT ZARGatrixESigApprovalGroupProperties::put_ApprovalGroupDestroy1(BSTR group) {
  return PutApprovalGroup(2, 1, group, 0);
}
HRESULT ZARGatrixESigApprovalGroupProperties::get_ApprovalGroupDestroy2(BSTR* group) {
  return GetApprovalGroup(2, 2, group, nullptr);
}
HRESULT ZARGatrixESigApprovalGroupProperties::put_ApprovalGroupDestroy2(BSTR group) {
  return PutApprovalGroup(2, 2, group, 0);
}
