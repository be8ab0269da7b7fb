/*
 * Implements what every permission set shares. It holds its owner, sink, connection and manager
 * from Initialize until Shutdown, keeps the set's name, and sends help requests to an IZARHelp. It
 * gives the property inspector empty defaults and gates each right change. Whether the set is
 * attached, meaning it holds an owner that answers IZARACPermsSink, decides most rules: the name
 * cannot change, changes need EditGatrix and are audited, and the administrators group makes the
 * properties read-only. Derived sets call the protected helpers from their setters and from Load.
 */
#include "permissions/perms_object_base.h"

#include "hostapi/gdx_extensions.h"
#include "hostapi/help.h"
#include "idl/gatrix_classes.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "manager/audit_writer.h"
#include "permissions/edit_gatrix_check.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"

namespace {

// Holds `given` queried for I, or nothing when it is null or does not answer.
template <typename I>
void HoldAs(IUnknown* given, ComPtr<I>* slot) {
  // The slot is reset first, so a null or non-answering object leaves it empty instead of keeping
  // an earlier one.
  slot->Reset();
  if (given != nullptr) ComQuery(given, slot);
}

}  // namespace

PermsObjectBase::~PermsObjectBase() {
  SysFreeString(name_);
  SysFreeString(login_user_name_);
}

// Calling this again replaces every held object. A parent that does not answer IZARACPermsSink
// leaves the set unattached.
HRESULT PermsObjectBase::Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  HoldAs(parent, &parent_);
  HoldAs(framework_sink, &framework_sink_);
  HoldAs(gardix, &connection_);
  manager_ = ManagerOfConnection(gardix);
  return S_OK;
}

// After this the set is unattached, so ApprovePermissionChange takes every value unchecked and
// InAdminGroup returns false.
HRESULT PermsObjectBase::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  parent_.Reset();
  framework_sink_.Reset();
  connection_.Reset();
  manager_.Reset();
  return S_OK;
}

HRESULT PermsObjectBase::get_Name(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  AssignBSTR(name, name_);
  return S_OK;
}

HRESULT PermsObjectBase::put_Name(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  // A null name and an empty name both have length zero, so both are refused.
  if (SysStringLen(name) == 0) return E_FAIL;
  // The names are compared as UTF-8, so setting the current name again succeeds even while the set
  // is attached.
  if (Utf8FromBstr(name) == Utf8FromBstr(name_)) return S_OK;
  // The owning node shows the set under its name; it never changes while attached.
  if (attached()) return E_FAIL;
  // The copy is made before the old name is freed, so a failed allocation leaves name_ untouched.
  BSTR copy = SysAllocStringLen(name, SysStringLen(name));
  if (copy == nullptr) return E_OUTOFMEMORY;
  SysFreeString(name_);
  name_ = copy;
  return S_OK;
}

HRESULT PermsObjectBase::ShowHelp(IUnknown* help) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARHelp> shown;
  if (help != nullptr && SUCCEEDED(ComQuery(help, &shown))) {
    shown->ShowTopic(BstrFromUtf8(GetHelpFile()).Get(), GetHelpTopic(), 2);
  }
  return S_OK;
}

HRESULT PermsObjectBase::ShowCompanionHelp(IUnknown* help) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARHelp> shown;
  if (help != nullptr && SUCCEEDED(ComQuery(help, &shown))) {
    shown->ShowCompanionTopic(BstrFromUtf8(GetCompanionHelpFile()).Get(), GetCompanionHelpTopic());
  }
  return S_OK;
}

HRESULT PermsObjectBase::ShowCompanionHelpProp(IUnknown* help, LONG property_id) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARHelp> shown;
  if (help != nullptr && SUCCEEDED(ComQuery(help, &shown))) {
    shown->ShowCompanionTopic(BstrFromUtf8(GetCompanionHelpFile()).Get(),
                              GetPropertyHelpTopic(property_id));
  }
  return S_OK;
}

HRESULT PermsObjectBase::IsLoaded() {
  ModuleStateScope scope(ExtensionModuleState());
  // loaded_ becomes nonzero only through MarkLoaded.
  return loaded_ != 0 ? S_OK : S_FALSE;
}

// The inspector's extras are not used by permission sets: every answer is "no", and an output
// that carries nothing is handed back empty so that the caller never frees garbage.
HRESULT PermsObjectBase::SupportCustomEditDialog(IDispatch*, DISPID, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result != nullptr) *result = 0;
  return S_OK;
}

HRESULT PermsObjectBase::DisplayCustomEditDialog(HWND, IDispatch*, DISPID, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result != nullptr) *result = 0;
  return S_OK;
}

HRESULT PermsObjectBase::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result != nullptr) *result = 0;
  return S_OK;
}

HRESULT PermsObjectBase::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  ModuleStateScope scope(ExtensionModuleState());
  if (icon != nullptr) *icon = nullptr;
  return S_OK;
}

HRESULT PermsObjectBase::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result != nullptr) *result = 0;
  return S_OK;
}

HRESULT PermsObjectBase::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text != nullptr) *text = nullptr;
  if (result != nullptr) *result = 0;
  return S_OK;
}

HRESULT PermsObjectBase::GetCustomPropertyName(IDispatch*, DISPID, BSTR* text, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text != nullptr) *text = nullptr;
  if (result != nullptr) *result = 0;
  return S_OK;
}

HRESULT PermsObjectBase::IsPropertyReadOnly(IDispatch*, DISPID, VARIANT_BOOL* read_only) {
  ModuleStateScope scope(ExtensionModuleState());
  // An unattached set is never read-only, because InAdminGroup needs an owner.
  if (read_only == nullptr) return E_POINTER;
  *read_only = InAdminGroup() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

std::string PermsObjectBase::GetHelpFile() const { return "VIZor.chm"; }

std::string PermsObjectBase::GetCompanionHelpFile() const { return "VEDUZar.chm"; }

bool PermsObjectBase::InAdminGroup() {
  // Returns false without an owner or when the owner cannot give its group name, so such sets stay
  // editable.
  if (!parent_) return false;
  Bstr group;
  if (FAILED(parent_->GetGroupName(group.Out()))) return false;
  return IsAdminGroupName(group.Get());
}

void PermsObjectBase::KeepStoredName(BSTR stored) {
  // SysStringLen is zero for a null name too, so only a set whose name is non-empty keeps it.
  if (SysStringLen(name_) != 0) return;
  ReplaceStoredName(stored);
}

void PermsObjectBase::ReplaceStoredName(BSTR stored) {
  AssignStoredBSTR(&name_, stored);
}

std::string PermsObjectBase::GroupName() {
  if (!parent_) return {};
  Bstr group;
  parent_->GetGroupName(group.Out());
  return Utf8FromBstr(group.Get());
}

void PermsObjectBase::ShowErrorBox(int message_id) {
  // Without a framework sink, as before Initialize or after Shutdown, a refusal shows nothing.
  if (framework_sink_) AfxMessageBox(LoadResourceString(message_id), MB_ICONERROR);
}

void PermsObjectBase::WritePermissionAudit(const std::string& message) {
  // Audit writing never holds up a change.
  if (connection_) {
    WriteAuditEntry(message, connection_.Get(), IDS_AUDIT_TITLE_PERMISSIONS, IDS_AUDIT_SOURCE);
  }
}

bool PermsObjectBase::CanEditGatrix() {
  // The name's address is passed so that the check can remember the login name in
  // login_user_name_.
  return LoginUserCanEditGatrix(&login_user_name_, connection_.Get(), manager_.Get());
}

// The checks run in order: unattached, then unchanged, then EditGatrix. Only a change that reaches
// the end is audited. A refusal shows IDS_NO_RIGHT_TO_EDIT and writes no audit entry.
bool PermsObjectBase::ApprovePermissionChange(LONG new_value, LONG old_value, int message_id,
                                              const char* argument1, const char* argument2) {
  // A clone or a set under construction takes every value unchecked.
  if (!attached()) return true;
  if (new_value == old_value) return true;
  if (!CanEditGatrix()) {
    ShowErrorBox(IDS_NO_RIGHT_TO_EDIT);
    return false;
  }
  const std::string group_name = GroupName();
  const std::string format = LoadResourceString(message_id);
  std::string message;
  // Explicit arguments take precedence. Without them, the two values are filled in only when the
  // format holds "%d to %d" from its second character on. For example, old 0 and new 1 fill in the
  // group name, then 0, then 1.
  if (argument2 != nullptr) {
    message = FormatResourceText(format, {group_name, argument1, argument2});
  } else if (argument1 != nullptr) {
    message = FormatResourceText(format, {group_name, argument1});
  } else if (format.find("%d to %d", 1) != std::string::npos) {
    message = FormatResourceText(format, {group_name, old_value, new_value});
  } else {
    message = FormatResourceText(format, {group_name});
  }
  // Approval does not depend on the audit: with no connection nothing is written and the change
  // still passes.
  WritePermissionAudit(message);
  return true;
}
