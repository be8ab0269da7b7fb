/*
 * Holds the e-signature settings behind a dispatch table: approval level, default signature type,
 * two prompts and two audit lists, with the approval-group object created as a child in
 * FinalConstruct. Each put_ method goes through PutNumber or PutText, which ignore an unchanged
 * value and otherwise write an audit entry through the login given to Initialize, store the value
 * and set dirty_. GetValues and SetValues move all six values together without auditing. The
 * audit-list getters only report whether a list is defined, and GetAuditList hands out the text
 * itself.
 */
#include "settings/esig_properties.h"

#include "idl/gatrix_classes.h"
#include "manager/audit_writer.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/system/locale.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "settings/esig_value_names.h"
#include "util/bstr_helpers.h"

namespace {

// A null BSTR is read as empty, so TextsEqual treats null and empty text as equal.
std::string MultibyteForm(BSTR text) {
  return Utf16ToUtf8(std::u16string_view(text != nullptr ? text : u""));
}

// Every unit of `text`, never null.
Bstr NonNullCopy(BSTR text) {
  // Uses SysStringLen rather than the first zero unit, so embedded zero units are kept, and a null
  // input becomes an empty string. SetValues reads a null result as a failed allocation.
  return Bstr(std::u16string_view(text != nullptr ? text : u"", SysStringLen(text)));
}

// A copy of every unit of `held`, null when it is null; false when the copy failed.
bool CopyHeld(const Bstr& held, Bstr* copy) {
  *copy = held;
  // A null source copied stays null and counts as success. A non-null source that comes back null
  // counts as a failed copy.
  return copy->IsNull() == held.IsNull();
}

}  // namespace

ZARGatrixESigProperties::ZARGatrixESigProperties() : host_framework_(ExtensionHostFramework()) {}

ZARGatrixESigProperties::~ZARGatrixESigProperties() = default;

// A creation that reports success but yields no object still fails, with E_FAIL.
HRESULT ZARGatrixESigProperties::FinalConstruct() {
  ModuleStateScope scope(ExtensionModuleState());
  // By class id, so that whatever the host registers under it is the object embedded here.
  HRESULT hr = CreateInProcess(CLSID_ZARGatrixESigApprovalGroupProperties, &approval_groups_);
  if (FAILED(hr)) return hr;
  return approval_groups_ ? S_OK : E_FAIL;
}

void ZARGatrixESigProperties::FinalRelease() {
  // The approval-group object goes first, then what this object holds itself.
  approval_groups_.Reset();
  login_.Reset();
}

// Each entry gives the id, name, getter, putter, method and value type. Methods have no getter or
// putter, and properties have no method. The static_assert rejects a malformed table at compile
// time.
DispatchEntries<ZARGatrixESigProperties> ZARGatrixESigProperties::DispatchMembers() {
  using D = DispatchOf<ZARGatrixESigProperties>;
  using E = ZARGatrixESigProperties;
  // Type-library order, in which the approval prompt comes before the verification prompt.
  static constexpr DispatchEntry<ZARGatrixESigProperties> kTable[] = {
      {kInitializeId, u"Initialize", nullptr, nullptr, D::Call<&E::Initialize>, VT_EMPTY},
      {kPropertyId, u"Property", nullptr, nullptr, D::Call<&E::get_Property>, VT_VARIANT},
      {kSetReadOnlyId, u"SetReadOnly", nullptr, nullptr, D::Call<&E::SetReadOnly>, VT_EMPTY},
      {kApprovalLevelId, u"ApprovalLevel", D::Get<&E::get_ApprovalLevel>,
       D::Put<&E::put_ApprovalLevel>, nullptr, VT_I4},
      {kDefaultESigTypeId, u"DefaultESigType", D::Get<&E::get_DefaultESigType>,
       D::Put<&E::put_DefaultESigType>, nullptr, VT_I4},
      {kApprovalGroupPropertiesId, u"ApprovalGroupProperties",
       D::Get<&E::get_ApprovalGroupProperties>, D::Put<&E::put_ApprovalGroupProperties>, nullptr,
       VT_VARIANT},
      {kAuditList1Id, u"ApprovalAuditList1", D::Get<&E::get_ApprovalAuditList1>,
       D::Put<&E::put_ApprovalAuditList1>, nullptr, VT_BSTR},
      {kAuditList2Id, u"ApprovalAuditList2", D::Get<&E::get_ApprovalAuditList2>,
       D::Put<&E::put_ApprovalAuditList2>, nullptr, VT_BSTR},
      {kApprovalPromptId, u"ApprovalPrompt", D::Get<&E::get_ApprovalPrompt>,
       D::Put<&E::put_ApprovalPrompt>, nullptr, VT_BSTR},
      {kVerifyPromptId, u"VerifyPrompt", D::Get<&E::get_VerifyPrompt>,
       D::Put<&E::put_VerifyPrompt>, nullptr, VT_BSTR},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

// login_ is kept for every later audit entry, and any nonzero read_only counts as true.
HRESULT ZARGatrixESigProperties::Initialize(IGdxConnect* login, LONG read_only) {
  ModuleStateScope scope(ExtensionModuleState());
  login_ = login;
  read_only_ = read_only != 0;
  help_file_ = Bstr(u"VEDUZar.chm");
  return S_OK;
}

HRESULT ZARGatrixESigProperties::get_Property(LONG dispid, VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  // Only dispids from kInitializeId to kApprovalPromptId inclusive are accepted. The value is read
  // by a no-argument property get on the object's own IDispatch, so it passes through the same
  // dispatch table a script would use.
  if (dispid < kInitializeId || dispid > kApprovalPromptId) return E_INVALIDARG;
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  ComPtr<IDispatch> self;
  if (HRESULT hr = QueryInterface(IID_IDispatch, self.ReleaseAndGetVoidAddress()); FAILED(hr)) {
    return hr;
  }
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return self->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value,
                      nullptr, nullptr);
}

HRESULT ZARGatrixESigProperties::SetReadOnly(LONG read_only) {
  ModuleStateScope scope(ExtensionModuleState());
  read_only_ = read_only != 0;
  return S_OK;
}

HRESULT ZARGatrixESigProperties::get_ApprovalLevel(LONG* level) {
  return GetNumber(level_, level);
}

HRESULT ZARGatrixESigProperties::put_ApprovalLevel(LONG level) {
  // Only 1 and 2 are accepted. For example, 3 gives E_INVALIDARG before any audit entry is
  // written.
  return PutNumber(&level_, level, 1, 2, IDS_AUDIT_APPROVAL_LEVEL, ApprovalLevelName);
}

HRESULT ZARGatrixESigProperties::get_DefaultESigType(LONG* type) {
  return GetNumber(type_, type);
}

HRESULT ZARGatrixESigProperties::put_DefaultESigType(LONG type) {
  // Only 0 to 3 are accepted.
  return PutNumber(&type_, type, 0, 3, IDS_AUDIT_DEFAULT_ESIG_TYPE, ESigTypeName);
}

HRESULT ZARGatrixESigProperties::get_ApprovalGroupProperties(VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  ComPtr<IDispatch> dispatch;
  if (HRESULT hr = ComQuery(approval_groups_.Get(), &dispatch); FAILED(hr)) return hr;
  value->vt = VT_DISPATCH;
  value->pdispVal = dispatch.Detach();
  return S_OK;
}

// The child object cannot be replaced. Its properties change only through the dispatch returned by
// the getter.
HRESULT ZARGatrixESigProperties::put_ApprovalGroupProperties(VARIANT) { return E_NOTIMPL; }

// Returns a display text telling whether list 1 is defined, not the list itself. GetAuditList
// returns the text.
HRESULT ZARGatrixESigProperties::get_ApprovalAuditList1(BSTR* text) {
  return GetListDisplayText(audit_list1_, text);
}

HRESULT ZARGatrixESigProperties::put_ApprovalAuditList1(BSTR text) {
  return PutText(&audit_list1_, text, IDS_AUDIT_AUDIT_LIST1);
}

HRESULT ZARGatrixESigProperties::get_ApprovalAuditList2(BSTR* text) {
  return GetListDisplayText(audit_list2_, text);
}

HRESULT ZARGatrixESigProperties::put_ApprovalAuditList2(BSTR text) {
  return PutText(&audit_list2_, text, IDS_AUDIT_AUDIT_LIST2);
}

HRESULT ZARGatrixESigProperties::get_ApprovalPrompt(BSTR* text) {
  return GetText(approval_prompt_, text);
}

HRESULT ZARGatrixESigProperties::put_ApprovalPrompt(BSTR text) {
  return PutText(&approval_prompt_, text, IDS_AUDIT_APPROVAL_PROMPT);
}

HRESULT ZARGatrixESigProperties::get_VerifyPrompt(BSTR* text) {
  return GetText(verify_prompt_, text);
}

HRESULT ZARGatrixESigProperties::put_VerifyPrompt(BSTR text) {
  return PutText(&verify_prompt_, text, IDS_AUDIT_VERIFY_PROMPT);
}

HRESULT ZARGatrixESigProperties::GetNumber(LONG held, LONG* value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value == nullptr) return E_POINTER;
  *value = held;
  return S_OK;
}

HRESULT ZARGatrixESigProperties::GetText(const Bstr& held, BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  AssignBSTR(text, held.Get());
  return S_OK;
}

// The steps run in order: range check, an early S_OK for an unchanged value, an audit entry naming
// both old and new values, then the store and dirty_. For example, moving the level from 1 to 2
// formats the message with ApprovalLevelName(1) and ApprovalLevelName(2).
HRESULT ZARGatrixESigProperties::PutNumber(LONG* slot, LONG value, LONG lowest, LONG highest,
                                           int message_id, std::string (*name)(LONG)) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value < lowest || value > highest) return E_INVALIDARG;
  if (value == *slot) return S_OK;
  Audit(FormatResourceText(LoadResourceString(message_id), {name(*slot), name(value)}));
  *slot = value;
  dirty_ = true;
  return S_OK;
}

// Text has no range. Equality is judged on the UTF-8 forms, and the audit message names the field
// but carries neither the old nor the new text.
HRESULT ZARGatrixESigProperties::PutText(Bstr* slot, BSTR value, int message_id) {
  ModuleStateScope scope(ExtensionModuleState());
  if (TextsEqual(slot->Get(), value)) return S_OK;
  Audit(LoadResourceString(message_id));
  Bstr copy;
  AssignBSTR(copy.Out(), value);
  *slot = std::move(copy);
  dirty_ = true;
  return S_OK;
}

bool ZARGatrixESigProperties::TextsEqual(BSTR a, BSTR b) {
  return MultibyteForm(a) == MultibyteForm(b);
}

// A null or empty list shows the "none" text, and any list of length 1 or more shows the "defined"
// text.
HRESULT ZARGatrixESigProperties::GetListDisplayText(const Bstr& list, BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  const int shown = list.Length() > 0 ? IDS_AUDIT_LIST_DEFINED : IDS_AUDIT_LIST_NONE;
  *text = BstrFromUtf8(LoadResourceString(shown)).Detach();
  return S_OK;
}

void ZARGatrixESigProperties::Audit(std::string_view message) {
  WriteAuditEntry(message, login_.Get(), IDS_AUDIT_TITLE_SETTINGS, IDS_AUDIT_SOURCE);
}

// All six out pointers are required. Every string output that was given is cleared first, so a
// caller that gets E_POINTER holds no stale values.
HRESULT ZARGatrixESigProperties::GetValues(LONG* level, LONG* type, BSTR* approval_prompt,
                                           BSTR* verify_prompt, BSTR* audit_list1,
                                           BSTR* audit_list2) {
  ModuleStateScope scope(ExtensionModuleState());
  BSTR* const outputs[] = {approval_prompt, verify_prompt, audit_list1, audit_list2};
  const Bstr* const held[] = {&approval_prompt_, &verify_prompt_, &audit_list1_, &audit_list2_};
  bool missing = level == nullptr || type == nullptr;
  for (BSTR* output : outputs) {
    if (output != nullptr) *output = nullptr;
    missing = missing || output == nullptr;
  }
  if (missing) return E_POINTER;
  // All four strings are copied before any output is written, so on E_OUTOFMEMORY the outputs stay
  // cleared and level and type stay unwritten.
  Bstr copies[std::size(held)];
  for (size_t i = 0; i < std::size(held); ++i) {
    if (!CopyHeld(*held[i], &copies[i])) return E_OUTOFMEMORY;
  }
  *level = level_;
  *type = type_;
  for (size_t i = 0; i < std::size(held); ++i) *outputs[i] = copies[i].Detach();
  return S_OK;
}

// Unlike the put_ methods, this stores level and type without a range check, writes no audit entry
// and leaves dirty_ as it was.
HRESULT ZARGatrixESigProperties::SetValues(LONG level, LONG type, BSTR approval_prompt,
                                           BSTR verify_prompt, BSTR audit_list1,
                                           BSTR audit_list2) {
  ModuleStateScope scope(ExtensionModuleState());
  // All four copies are made before any member changes, so one failed copy leaves all six values
  // as they were.
  Bstr copies[] = {NonNullCopy(approval_prompt), NonNullCopy(verify_prompt),
                   NonNullCopy(audit_list1), NonNullCopy(audit_list2)};
  for (const Bstr& copy : copies) {
    if (copy.IsNull()) return E_OUTOFMEMORY;
  }
  level_ = level;
  type_ = type;
  approval_prompt_ = std::move(copies[0]);
  verify_prompt_ = std::move(copies[1]);
  audit_list1_ = std::move(copies[2]);
  audit_list2_ = std::move(copies[3]);
  return S_OK;
}

// Approver 1 gets list 1, and any other value, for example 0 or 3, gets list 2. A null list is
// handed out as null.
HRESULT ZARGatrixESigProperties::GetAuditList(LONG approver, BSTR* list) {
  ModuleStateScope scope(ExtensionModuleState());
  if (list == nullptr) return E_POINTER;
  *list = nullptr;
  Bstr copy;
  if (!CopyHeld(approver == 1 ? audit_list1_ : audit_list2_, &copy)) return E_OUTOFMEMORY;
  *list = copy.Detach();
  return S_OK;
}

// Sets auto_expand_ on this object, and the flag is never cleared here.
HRESULT ZARGatrixESigProperties::SetAutoExpand() {
  ModuleStateScope scope(ExtensionModuleState());
  auto_expand_ = true;
  return S_OK;
}
