/*
 * Holds a workstation group's restrictions, which are one long property, SR_Online, and serves it
 * to automation clients through a one-entry dispatch table, to the property inspector and to the
 * group's stream. Initialize stores the framework sink, connection, parent and manager, and
 * Shutdown releases them. A change made after Initialize must pass the login user's edit-rights
 * check and writes an audit entry. A change made before it only sets the value. Load and Save move
 * a version word and the value. Clone, Merge and Reset copy, combine or preset the value.
 */
#include "workstations/workstn_group_restrictions.h"

#include <string>

#include "hostapi/gdx_extensions.h"
#include "hostapi/help.h"
#include "idl/gatrix_classes.h"
#include "manager/audit_writer.h"
#include "module/companion_help.h"
#include "module/extension_module.h"
#include "module/object_map.h"
#include "module/predefined_strings.h"
#include "module/resource_strings.h"
#include "permissions/edit_gatrix_check.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "util/stream_words.h"

namespace {

constexpr char16_t kHelpFile[] = u"VIZor.chm";
constexpr char16_t kCompanionHelpFile[] = u"VEDUZar.chm";
constexpr LONG kHelpTopic = 3270;
constexpr LONG kSrOnlineTopic = 3273;

// Clears the slot before the query, so a null argument, or one without interface I, leaves it
// empty instead of keeping what an earlier Initialize stored.
template <typename I>
void HoldAs(IUnknown* given, ComPtr<I>* slot) {
  slot->Reset();
  if (given != nullptr) ComQuery(given, slot);
}

// Returns S_FALSE when there is no host framework or help object, or when showing the topic fails,
// so callers get no error code from a missing help system.
HRESULT ShowHelpTopic(const char16_t* file, LONG topic) {
  IHostFramework* framework = ExtensionHostFramework();
  IZARHelp* help = nullptr;  // not counted: the framework object keeps it
  if (framework == nullptr || framework->GetHelp(&help) != S_OK || help == nullptr) {
    return S_FALSE;
  }
  Bstr name(file);
  return SUCCEEDED(help->ShowTopic(name.Get(), topic, 2)) ? S_OK : S_FALSE;
}

}  // namespace

ZQACWorkStnGroupRestrictions::~ZQACWorkStnGroupRestrictions() { SysFreeString(login_user_name_); }

DispatchEntries<ZQACWorkStnGroupRestrictions> ZQACWorkStnGroupRestrictions::DispatchMembers() {
  using D = DispatchOf<ZQACWorkStnGroupRestrictions>;
  using R = ZQACWorkStnGroupRestrictions;
  static constexpr DispatchEntry<ZQACWorkStnGroupRestrictions> kTable[] = {
      {kSrOnlineId, u"SR_Online", D::Get<&R::get_SR_Online>, D::Put<&R::put_SR_Online>, nullptr,
       VT_I4},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT ZQACWorkStnGroupRestrictions::get_SR_Online(LONG* value) {
  return AnswerOut(value, sr_online_);
}

// The early return for an unchanged value happens only after Initialize. Before that, any call
// sets the value and marks the object dirty.
HRESULT ZQACWorkStnGroupRestrictions::put_SR_Online(LONG value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (initialized()) {
    if (value == sr_online_) return S_OK;
    // A refusal shows a message only when a framework sink was given. Without one, the caller sees
    // only E_FAIL.
    if (!LoginUserCanEditGatrix(&login_user_name_, connection_.Get(), manager_.Get())) {
      if (framework_sink_) AfxMessageBox(LoadResourceString(IDS_NO_RIGHT_TO_EDIT), MB_ICONERROR);
      return E_FAIL;
    }
    std::string message;
    // Only 0 and 1 have audit texts. Any other value is still stored, and after Initialize it
    // writes an audit entry with an empty message.
    if (value == 0) message = LoadResourceString(IDS_AUDIT_SR_ONLINE_CLEARED);
    if (value == 1) message = LoadResourceString(IDS_AUDIT_SR_ONLINE_SET);
    // Audit writing never holds up a change.
    if (connection_) {
      WriteAuditEntry(message, connection_.Get(), IDS_AUDIT_TITLE_WORKSTATION_RESTRICTIONS,
                      IDS_AUDIT_SOURCE);
    }
  }
  sr_online_ = value;
  dirty_ = true;
  return S_OK;
}

// Passing null for any argument leaves that slot empty. The manager is looked up from the
// connection argument itself.
HRESULT ZQACWorkStnGroupRestrictions::Initialize(IUnknown* framework_sink, IUnknown* gardix,
                                                 IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  HoldAs(framework_sink, &framework_sink_);
  HoldAs(gardix, &connection_);
  HoldAs(parent, &parent_);
  manager_ = ManagerOfConnection(gardix);
  return S_OK;
}

HRESULT ZQACWorkStnGroupRestrictions::Shutdown() {
  framework_sink_.Reset();
  connection_.Reset();
  parent_.Reset();
  manager_.Reset();
  return S_OK;
}

HRESULT ZQACWorkStnGroupRestrictions::get_Name(BSTR* name) { return AnswerOut<BSTR>(name, nullptr); }

HRESULT ZQACWorkStnGroupRestrictions::put_Name(BSTR) { return S_OK; }

// ertDeleted and ertEveryone give 0 and ertAdmin gives 1. Any other type returns E_FAIL and leaves
// the value as it was.
HRESULT ZQACWorkStnGroupRestrictions::Reset(eResetType type) {
  switch (type) {
    case ertDeleted:
    case ertEveryone:
      sr_online_ = 0;
      return S_OK;
    case ertAdmin:
      sr_online_ = 1;
      return S_OK;
    default:
      return E_FAIL;
  }
}

// The copy is new and not initialized, so its put_SR_Online skips the rights check and the audit.
// It just takes the value and becomes dirty.
HRESULT ZQACWorkStnGroupRestrictions::Clone(IZARACPermsObj** copy) {
  ModuleStateScope scope(ExtensionModuleState());
  if (copy == nullptr) return E_POINTER;
  *copy = nullptr;
  // The extension's own object map makes the copy, whatever the registry holds.
  ClassCreator create = FindObjectMapCreator(CLSID_ZQACWorkStnGroupRestrictions);
  if (create == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  ComPtr<IZARACPermsObj> made;
  if (HRESULT hr = create(nullptr, IidOf<IZARACPermsObj>(), made.ReleaseAndGetVoidAddress());
      FAILED(hr)) {
    return hr;
  }
  ComPtr<IZQACWorkStnGroupRestrictions> restrictions;
  if (HRESULT hr = ComQuery(made.Get(), &restrictions); FAILED(hr)) return hr;
  restrictions->put_SR_Online(sr_online_);
  *copy = made.Detach();
  return S_OK;
}

// Only a nonzero value is pushed into the target. For example, merging this 0 into a target
// holding 1 leaves the target at 1, while merging 1 into a target holding 0 sets it to 1. A null
// target, or one without the restrictions interface, is ignored with S_OK.
HRESULT ZQACWorkStnGroupRestrictions::Merge(IZARACPermsObj* target) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZQACWorkStnGroupRestrictions> restrictions;
  if (target == nullptr || FAILED(ComQuery(target, &restrictions))) return S_OK;
  if (sr_online_ != 0) restrictions->put_SR_Online(sr_online_);
  return S_OK;
}

HRESULT ZQACWorkStnGroupRestrictions::ShowHelp(IUnknown*) {
  ModuleStateScope scope(ExtensionModuleState());
  return ShowHelpTopic(kHelpFile, kHelpTopic);
}

HRESULT ZQACWorkStnGroupRestrictions::ShowCompanionHelp(IUnknown*) {
  ModuleStateScope scope(ExtensionModuleState());
  return ShowHelpTopic(kCompanionHelpFile, kHelpTopic);
}

HRESULT ZQACWorkStnGroupRestrictions::ShowCompanionHelpProp(IUnknown*, LONG property_id) {
  ModuleStateScope scope(ExtensionModuleState());
  Bstr file(kCompanionHelpFile);
  // SR_Online maps to its own topic. Any other property id is passed on as the topic number
  // itself.
  const LONG topic = property_id == kSrOnlineId ? kSrOnlineTopic : property_id;
  ::ShowCompanionHelp(ExtensionHostFramework(), file.Get(), topic);
  return S_OK;
}

HRESULT ZQACWorkStnGroupRestrictions::PropertyChanged() { return S_OK; }

HRESULT ZQACWorkStnGroupRestrictions::UpdateContextIdInfo(IDispatch*, DISPID) { return S_OK; }

HRESULT ZQACWorkStnGroupRestrictions::GetClassID(CLSID* clsid) {
  return AnswerOut(clsid, CLSID_ZQACWorkStnGroupRestrictions);
}

HRESULT ZQACWorkStnGroupRestrictions::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

// Reads the version word and discards it, then reads the value. On a read failure, the value and
// dirty flag stay as they were.
HRESULT ZQACWorkStnGroupRestrictions::Load(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  // Any version reads like the first: the record never grew.
  uint32_t version = 0;
  if (HRESULT hr = ReadStreamWord(stream, &version); FAILED(hr)) return hr;
  int32_t value = 0;
  if (HRESULT hr = ReadStreamWord(stream, &value); FAILED(hr)) return hr;
  sr_online_ = value;
  dirty_ = false;
  return S_OK;
}

// The clear-dirty argument is ignored, and a successful write always clears dirty.
HRESULT ZQACWorkStnGroupRestrictions::Save(IStream* stream, BOOL) {
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteStreamWord(stream, kRecordVersion); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamWord(stream, static_cast<int32_t>(sr_online_)); FAILED(hr)) {
    return hr;
  }
  dirty_ = false;
  return S_OK;
}

HRESULT ZQACWorkStnGroupRestrictions::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  // This is the two words Save writes: a uint32_t version and an int32_t value, four bytes each.
  size->QuadPart = 8;
  return S_OK;
}

HRESULT ZQACWorkStnGroupRestrictions::GetDisplayString(DISPID, BSTR*) { return E_NOTIMPL; }

HRESULT ZQACWorkStnGroupRestrictions::MapPropertyToPage(DISPID, CLSID*) { return E_NOTIMPL; }

HRESULT ZQACWorkStnGroupRestrictions::GetPredefinedStrings(DISPID id, CALPOLESTR* strings,
                                                           CADWORD* cookies) {
  ModuleStateScope scope(ExtensionModuleState());
  if (id != kSrOnlineId) return E_NOTIMPL;
  // The cookies 0 and 1 are the same values Reset stores, so the inspector's choice maps straight
  // onto SR_Online.
  const PredefinedString entries[] = {
      {Utf8ToUtf16(LoadResourceString(IDS_SR_ONLINE_FORBIDDEN)), 0},
      {Utf8ToUtf16(LoadResourceString(IDS_SR_ONLINE_ALLOWED)), 1},
  };
  return MakePredefinedStrings(entries, strings, cookies);
}

HRESULT ZQACWorkStnGroupRestrictions::GetPredefinedValue(DISPID, DWORD, VARIANT*) {
  return E_NOTIMPL;
}

HRESULT ZQACWorkStnGroupRestrictions::SupportCustomEditDialog(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZQACWorkStnGroupRestrictions::DisplayCustomEditDialog(HWND, IDispatch*, DISPID,
                                                              LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZQACWorkStnGroupRestrictions::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZQACWorkStnGroupRestrictions::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  return AnswerOut<HBITMAP>(icon, nullptr);
}

HRESULT ZQACWorkStnGroupRestrictions::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZQACWorkStnGroupRestrictions::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text,
                                                        LONG* result) {
  // The text is nulled before the result is checked, so a caller passing a null result still gets
  // a null text back.
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZQACWorkStnGroupRestrictions::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text,
                                                            LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  *text = nullptr;
  // A result of 1 says a custom name was supplied, which happens only for SR_Online. Any other id
  // gets 0 and a null text.
  if (id != kSrOnlineId) return AnswerOut<LONG>(result, 0);
  *text = BstrFromUtf8(LoadResourceString(IDS_SR_ONLINE_NAME)).Detach();
  return AnswerOut<LONG>(result, 1);
}

// S_FALSE here agrees with SupportCustomEditDialog answering 0: this object offers no edit dialog
// for any property.
HRESULT ZQACWorkStnGroupRestrictions::HasCustomEditDialog(DISPID) { return S_FALSE; }
