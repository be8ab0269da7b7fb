/*
 * Holds the login, password, lock-out and plant-area settings and shows them to the host's
 * property inspector, together with the embedded e-signature configuration and, through it, the
 * approval-group configuration. FinalConstruct must create the e-signature object and takes the
 * approval-group object from its ApprovalGroupProperties. Initialize then passes both objects the
 * login and gives the approval groups the e-signature object's audit interface, so their changes
 * land in the audit trail. get_Property and UpdateContextIdInfo route by dispatch id or by object
 * to whichever of the three owns the row. FinalRelease cuts the audit link before letting both
 * objects go.
 */
#include "settings/gatrix_properties.h"

#include "hostapi/framework_sink.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_os_version.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"

namespace {

// Becomes help_file_ only when Initialize is given a sink.
constexpr char16_t kHelpFile[] = u"VEDUZar.chm";
// LOCALE_USER_DEFAULT, passed to the property-get Invoke on itself in get_Property.
constexpr LCID kUserDefaultLocale = 0x400;

// The dispatch-id ranges of the three objects of the settings tree.
constexpr LONG kOwnFirst = 1, kOwnLast = 26;
// These match the dispatch ids that ZARGatrixESigProperties declares, 28 to 37. Ids 27 and 38
// belong to no object, so get_Property answers E_INVALIDARG for them.
constexpr LONG kESigFirst = 28, kESigLast = 37;
constexpr LONG kApprovalFirst = 39, kApprovalLast = 52;

// Compares by COM identity: both sides are queried for IUnknown, so two different interface
// pointers of one object compare equal. A null on either side, or a failed query, gives false.
bool SameObject(IUnknown* a, IUnknown* b) {
  ComPtr<IUnknown> x, y;
  if (a == nullptr || b == nullptr) return false;
  ComQuery(a, &x);
  ComQuery(b, &y);
  return x && x.Get() == y.Get();
}

}  // namespace

ZARGatrixProperties::ZARGatrixProperties() {
  // Without an answer the settings count as not on a Windows NT family system.
  ComPtr<IZAROsVersion> os_version;
  // IsWinNT's value is used only when the call answers exactly S_OK.
  if (SUCCEEDED(CreateInProcess(CLSID_ZAROsVersion, &os_version)) && os_version) {
    LONG win_nt = 0;
    if (os_version->IsWinNT(&win_nt) == S_OK) win_nt_ = win_nt;
  }
}

ZARGatrixProperties::~ZARGatrixProperties() = default;

// Fails the whole construction when the e-signature object cannot be made. A missing or non-object
// ApprovalGroupProperties only leaves approval_groups_ null, and RefreshGroups,
// GetDefaultApprovalGroup and get_Property for ids 39 to 52 then answer E_FAIL.
HRESULT ZARGatrixProperties::FinalConstruct() {
  ModuleStateScope scope(ExtensionModuleState());
  if (HRESULT hr = CreateInProcess(CLSID_ZARGatrixESigProperties, &esig_); FAILED(hr)) return hr;
  if (!esig_) return E_FAIL;
  Variant groups;
  if (SUCCEEDED(esig_->get_ApprovalGroupProperties(groups.Get())) &&
      (groups.Get()->vt == VT_DISPATCH || groups.Get()->vt == VT_UNKNOWN)) {
    ComQuery(groups.Get()->punkVal, &approval_groups_);
  }
  return S_OK;
}

void ZARGatrixProperties::FinalRelease() {
  ModuleStateScope scope(ExtensionModuleState());
  // The approval groups hold their owner's audit interface: let go of it first, or the two
  // would keep each other alive.
  if (approval_groups_) approval_groups_->Initialize(nullptr, nullptr, nullptr, 1, 0);
  approval_groups_.Reset();
  esig_.Reset();
}

DispatchEntries<ZARGatrixProperties> ZARGatrixProperties::DispatchMembers() {
  using D = DispatchOf<ZARGatrixProperties>;
  using P = ZARGatrixProperties;
  // GetScreenSaverSetup and GetDefaultApprovalGroup have outputs that cannot travel in a
  // VARIANT; they stay on the interface only. 7 to 12 are read-only properties, so that the
  // inspector lists them.
  static constexpr DispatchEntry<ZARGatrixProperties> kTable[] = {
      {1, u"Initialize", nullptr, nullptr, D::Call<&P::Initialize>, VT_EMPTY},
      {2, u"GetApprovalPromptRawData", nullptr, nullptr, D::Call<&P::GetApprovalPromptRawData>,
       VT_BSTR},
      {3, u"GetPlantAreaRawData", nullptr, nullptr, D::Call<&P::GetPlantAreaRawData>, VT_BSTR},
      {5, u"UpdateAutoLockOutParams", nullptr, nullptr, D::Call<&P::UpdateAutoLockOutParams>,
       VT_EMPTY},
      {6, u"RefreshGroups", nullptr, nullptr, D::Call<&P::RefreshGroups>, VT_EMPTY},
      {7, u"ApprovalLevel", D::Get<&P::get_ApprovalLevel>, nullptr, nullptr, VT_I4},
      {8, u"DefaultESigType", D::Get<&P::get_DefaultESigType>, nullptr, nullptr, VT_I4},
      {9, u"ApprovalAuditList1", D::Get<&P::get_ApprovalAuditList1>, nullptr, nullptr, VT_BSTR},
      {10, u"ApprovalAuditList2", D::Get<&P::get_ApprovalAuditList2>, nullptr, nullptr, VT_BSTR},
      {11, u"VerifyPrompt", D::Get<&P::get_VerifyPrompt>, nullptr, nullptr, VT_BSTR},
      {12, u"ApprovalPrompt", D::Get<&P::get_ApprovalPrompt>, nullptr, nullptr, VT_BSTR},
      {13, u"AutoExpandESigProps", nullptr, nullptr, D::Call<&P::AutoExpandESigProps>, VT_EMPTY},
      {14, u"Property", nullptr, nullptr, D::Call<&P::get_Property>, VT_VARIANT},
      {16, u"SecurityProvider", D::Get<&P::get_SecurityProvider>,
       D::Put<&P::put_SecurityProvider>, nullptr, VT_I4},
      {17, u"AutoLogin", D::Get<&P::get_AutoLogin>, D::Put<&P::put_AutoLogin>, nullptr, VT_BOOL},
      {18, u"ClearPreviousUserName", D::Get<&P::get_ClearPreviousUserName>,
       D::Put<&P::put_ClearPreviousUserName>, nullptr, VT_BOOL},
      {19, u"RequireCheckinComment", D::Get<&P::get_RequireCheckinComment>,
       D::Put<&P::put_RequireCheckinComment>, nullptr, VT_BOOL},
      {20, u"RequireCheckoutComment", D::Get<&P::get_RequireCheckoutComment>,
       D::Put<&P::put_RequireCheckoutComment>, nullptr, VT_BOOL},
      {21, u"PlantAreas", D::Get<&P::get_PlantAreas>, D::Put<&P::put_PlantAreas>, nullptr,
       VT_BSTR},
      {22, u"AutoLockOut", D::Get<&P::get_AutoLockOut>, D::Put<&P::put_AutoLockOut>, nullptr,
       VT_BSTR},
      {23, u"MinPasswordLength", D::Get<&P::get_MinPasswordLength>,
       D::Put<&P::put_MinPasswordLength>, nullptr, VT_I4},
      {24, u"ESigStatus", D::Get<&P::get_ESigStatus>, D::Put<&P::put_ESigStatus>, nullptr,
       VT_I4},
      {25, u"ESigProperties", D::Get<&P::get_ESigProperties>, D::Put<&P::put_ESigProperties>,
       nullptr, VT_VARIANT},
      {26, u"PwsdChgWarningPeriod", D::Get<&P::get_PwsdChgWarningPeriod>,
       D::Put<&P::put_PwsdChgWarningPeriod>, nullptr, VT_I4},
  };
  // Checked at compile time, so a malformed table does not build.
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

// The manager, inspector and login are stored before anything else, so they hold even when the
// help service is missing and the call answers E_FAIL. Help is looked up only when a sink is
// given; without one, help_file_ keeps what it held and help_ stays reset.
HRESULT ZARGatrixProperties::Initialize(IZARGatrix* manager, IZARPropertyDispatch* inspector,
                                        IGdxConnect* login, IZARFrameWorkSink* sink) {
  ModuleStateScope scope(ExtensionModuleState());
  manager_ = manager;
  inspector_ = inspector;
  login_ = login;
  help_.Reset();
  HRESULT result = S_OK;
  if (sink != nullptr) {
    help_file_ = Bstr(kHelpFile);
    ComPtr<IUnknown> service;
    if (FAILED(sink->FindService(kServiceHelp, service.GetAddressOf())) || !service ||
        FAILED(ComQuery(service.Get(), &help_)) || !help_) {
      help_.Reset();
      // The embedded objects are still made editable: a host without help can change them.
      result = E_FAIL;
    }
  }
  // The read-only argument 0 makes the e-signature rows editable.
  if (esig_) esig_->Initialize(login, 0);
  if (approval_groups_) {
    ComPtr<IZARESigApprovalGroupAudit> audit;
    // A failed query leaves audit null, and the approval groups then get no audit interface.
    ComQuery(esig_.Get(), &audit);
    approval_groups_->Initialize(login, manager, audit.Get(), 0, 0);
  }
  return result;
}

// Each of these helpers answers a null pointer when the object is missing or lacks the interface,
// so callers test the result before use.
ComPtr<IZARESigValues> ZARGatrixProperties::ESigValues() const {
  ComPtr<IZARESigValues> values;
  if (esig_) ComQuery(esig_.Get(), &values);
  return values;
}

ComPtr<IPersistStream> ZARGatrixProperties::ESigPersist() const {
  ComPtr<IPersistStream> persist;
  if (esig_) ComQuery(esig_.Get(), &persist);
  return persist;
}

ComPtr<IPersistStream> ZARGatrixProperties::ApprovalPersist() const {
  ComPtr<IPersistStream> persist;
  if (approval_groups_) ComQuery(approval_groups_.Get(), &persist);
  return persist;
}

ComPtr<IZARPropertyDispatch2> ZARGatrixProperties::Inspector2() const {
  ComPtr<IZARPropertyDispatch2> inspector;
  if (inspector_) ComQuery(inspector_.Get(), &inspector);
  return inspector;
}

// Any prompt number other than 1, such as 0 or 3, reads approver 2's list.
HRESULT ZARGatrixProperties::GetApprovalPromptRawData(LONG prompt_number, BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  ComPtr<IZARESigValues> values = ESigValues();
  if (!values) return E_FAIL;
  Bstr list;
  if (HRESULT hr = values->GetAuditList(prompt_number == 1 ? 1 : 2, list.Out()); FAILED(hr)) {
    return hr;
  }
  AssignBSTR(text, list.Get());
  return S_OK;
}

// The stored plant-area text itself; get_PlantAreas only says whether any is defined.
HRESULT ZARGatrixProperties::GetPlantAreaRawData(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  AssignBSTR(text, fields_.plant_areas.Get());
  return S_OK;
}

HRESULT ZARGatrixProperties::GetScreenSaverSetup(LONG* timeout, LONG* speed, BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (timeout == nullptr || speed == nullptr || text == nullptr) return E_POINTER;
  *timeout = fields_.lock_out_timeout;
  *speed = fields_.lock_out_speed;
  // Callers put the text straight into a dialog: an empty one comes back empty, never null.
  *text = SysAllocStringLen(fields_.lock_out_text.View().data(), fields_.lock_out_text.Length());
  return *text == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT ZARGatrixProperties::RefreshGroups() {
  ModuleStateScope scope(ExtensionModuleState());
  if (!approval_groups_) return E_FAIL;
  return approval_groups_->RefreshGroups();
}

// The six getters below pass the call and its out pointer unchanged to the embedded object; with
// no embedded object they answer E_FAIL.
HRESULT ZARGatrixProperties::get_ApprovalLevel(LONG* level) {
  ModuleStateScope scope(ExtensionModuleState());
  return esig_ ? esig_->get_ApprovalLevel(level) : E_FAIL;
}
HRESULT ZARGatrixProperties::get_DefaultESigType(LONG* type) {
  ModuleStateScope scope(ExtensionModuleState());
  return esig_ ? esig_->get_DefaultESigType(type) : E_FAIL;
}
HRESULT ZARGatrixProperties::get_ApprovalAuditList1(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  return esig_ ? esig_->get_ApprovalAuditList1(text) : E_FAIL;
}
HRESULT ZARGatrixProperties::get_ApprovalAuditList2(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  return esig_ ? esig_->get_ApprovalAuditList2(text) : E_FAIL;
}
HRESULT ZARGatrixProperties::get_VerifyPrompt(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  return esig_ ? esig_->get_VerifyPrompt(text) : E_FAIL;
}
HRESULT ZARGatrixProperties::get_ApprovalPrompt(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  return esig_ ? esig_->get_ApprovalPrompt(text) : E_FAIL;
}

// Asks both embedded objects to expand; either one may be missing, and the call still answers
// S_OK.
HRESULT ZARGatrixProperties::AutoExpandESigProps() {
  ModuleStateScope scope(ExtensionModuleState());
  if (ComPtr<IZARESigValues> values = ESigValues()) values->SetAutoExpand();
  if (approval_groups_) approval_groups_->AutoExpandNextTime();
  return S_OK;
}

// Routes by dispatch-id range. For example, 31 (the e-signature ApprovalLevel) goes to esig_, 45
// goes to the approval groups, and 7 is read from this object by a property-get Invoke on itself
// with no arguments.
HRESULT ZARGatrixProperties::get_Property(LONG dispid, VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value == nullptr) return E_POINTER;
  // Cleared first, so the early failures below hand back VT_EMPTY.
  VariantInit(value);
  if (dispid >= kOwnFirst && dispid <= kOwnLast) {
    ComPtr<IDispatch> self;
    if (FAILED(ComQuery(static_cast<IZARGatrixProperties*>(this), &self)) || !self) {
      return E_NOINTERFACE;
    }
    DISPPARAMS none{};
    return self->Invoke(dispid, IID_NULL, kUserDefaultLocale, DISPATCH_PROPERTYGET, &none, value,
                        nullptr, nullptr);
  }
  if (dispid >= kESigFirst && dispid <= kESigLast) {
    return esig_ ? esig_->get_Property(dispid, value) : E_FAIL;
  }
  if (dispid >= kApprovalFirst && dispid <= kApprovalLast) {
    return approval_groups_ ? approval_groups_->get_Property(dispid, value) : E_FAIL;
  }
  return E_INVALIDARG;
}

HRESULT ZARGatrixProperties::GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                                     GUID* group_guid) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!approval_groups_) return E_FAIL;
  return approval_groups_->GetApprovalGroup(action, approver, group, group_guid);
}

namespace {

// Allocates a new BSTR for the caller from the resource text `id`.
HRESULT AnswerText(int id, BSTR* text) {
  if (text == nullptr) return E_POINTER;
  *text = BstrFromUtf8(LoadResourceString(id)).Detach();
  return S_OK;
}

}  // namespace

// These getters copy a field of fields_ through AnswerOut, with no module-state scope and no
// resources involved.
HRESULT ZARGatrixProperties::get_SecurityProvider(LONG* provider) {
  return AnswerOut(provider, fields_.security_provider);
}
HRESULT ZARGatrixProperties::get_AutoLogin(VARIANT_BOOL* value) {
  return AnswerOut(value, fields_.auto_login);
}
HRESULT ZARGatrixProperties::get_ClearPreviousUserName(VARIANT_BOOL* value) {
  return AnswerOut(value, fields_.clear_previous_user_name);
}
HRESULT ZARGatrixProperties::get_RequireCheckinComment(VARIANT_BOOL* value) {
  return AnswerOut(value, fields_.require_checkin_comment);
}
HRESULT ZARGatrixProperties::get_RequireCheckoutComment(VARIANT_BOOL* value) {
  return AnswerOut(value, fields_.require_checkout_comment);
}
HRESULT ZARGatrixProperties::get_MinPasswordLength(LONG* length) {
  return AnswerOut(length, fields_.min_password_length);
}
HRESULT ZARGatrixProperties::get_ESigStatus(LONG* status) {
  return AnswerOut(status, fields_.esig_status);
}
HRESULT ZARGatrixProperties::get_PwsdChgWarningPeriod(LONG* days) {
  return AnswerOut(days, fields_.warning_period);
}

// Shows a summary, not the areas: one text when a plant-area text is held, another when it is
// empty.
HRESULT ZARGatrixProperties::get_PlantAreas(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerText(fields_.plant_areas.Length() > 0 ? IDS_PLANT_AREAS_DEFINED
                                                     : IDS_PLANT_AREAS_NONE,
                    text);
}

// A timeout of 0 reads as off; any other value, even a negative one, reads as on.
HRESULT ZARGatrixProperties::get_AutoLockOut(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  return AnswerText(fields_.lock_out_timeout != 0 ? IDS_AUTO_LOCK_OUT_ON : IDS_AUTO_LOCK_OUT_OFF,
                    text);
}

// The lock-out values change only through UpdateAutoLockOutParams.
HRESULT ZARGatrixProperties::put_AutoLockOut(BSTR) { return S_OK; }

// Hands the caller its own reference to the embedded object's IDispatch; without that object, the
// VARIANT stays empty and the answer is E_FAIL.
HRESULT ZARGatrixProperties::get_ESigProperties(VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value == nullptr) return E_POINTER;
  VariantInit(value);
  ComPtr<IDispatch> dispatch;
  if (!esig_ || FAILED(ComQuery(esig_.Get(), &dispatch)) || !dispatch) return E_FAIL;
  value->vt = VT_DISPATCH;
  value->pdispVal = dispatch.Detach();
  return S_OK;
}

// The embedded object cannot be replaced through this property.
HRESULT ZARGatrixProperties::put_ESigProperties(VARIANT) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::PropertyChanged() { return S_OK; }

// Rows of this object get help here. Every other object is handed to the e-signature object, which
// in turn sends anything that is not its own to the approval groups.
HRESULT ZARGatrixProperties::UpdateContextIdInfo(IDispatch* object, DISPID id) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IDispatch> own;
  if (FAILED(ComQuery(static_cast<IZARGatrixProperties*>(this), &own)) || !own) {
    return E_NOINTERFACE;
  }
  if (SameObject(object, own.Get())) {
    // The topic is a courtesy: the inspector's move to the row stands whatever help did.
    ShowPropertyHelp(id);
    return S_OK;
  }
  ComPtr<IZARDispatchNotify> notify;
  if (!esig_ || FAILED(ComQuery(esig_.Get(), &notify)) || !notify) return E_NOINTERFACE;
  return notify->UpdateContextIdInfo(object, id);
}

HRESULT ZARGatrixProperties::GetClassID(CLSID* clsid) {
  return AnswerOut(clsid, CLSID_ZARGatrixProperties);
}

HRESULT ZARGatrixProperties::IsDirty() { return dirty_ ? S_OK : S_FALSE; }
