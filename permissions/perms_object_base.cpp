#include "permissions/perms_object_base.h"

#include "hostapi/gdx_extensions.h"
#include "hostapi/help.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "manager/audit_writer.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"

namespace {

// Holds `given` queried for I, or nothing when it is null or does not answer.
template <typename I>
void HoldAs(IUnknown* given, ComPtr<I>* slot) {
  slot->Reset();
  if (given != nullptr) ComQuery(given, slot);
}

}  // namespace

PermsObjectBase::~PermsObjectBase() {
  SysFreeString(name_);
  SysFreeString(login_user_name_);
}

DispatchEntries<PermsObjectBase> PermsObjectBase::DispatchMembers() {
  using D = DispatchOf<PermsObjectBase>;
  using B = PermsObjectBase;
  static constexpr DispatchEntry<PermsObjectBase> kTable[] = {
      {1, u"Initialize", nullptr, nullptr, D::Call<&B::Initialize>, VT_EMPTY},
      {2, u"Shutdown", nullptr, nullptr, D::Call<&B::Shutdown>, VT_EMPTY},
      {3, u"Name", D::Get<&B::get_Name>, D::Put<&B::put_Name>, nullptr, VT_BSTR},
      {4, u"Reset", nullptr, nullptr, D::Call<&B::Reset>, VT_EMPTY},
      {5, u"Clone", nullptr, nullptr, D::Call<&B::Clone>, VT_DISPATCH},
      {6, u"Merge", nullptr, nullptr, D::Call<&B::Merge>, VT_EMPTY},
      {7, u"ShowHelp", nullptr, nullptr, D::Call<&B::ShowHelp>, VT_EMPTY},
      {8, u"ShowCompanionHelp", nullptr, nullptr, D::Call<&B::ShowCompanionHelp>, VT_EMPTY},
      {9, u"ShowCompanionHelpProp", nullptr, nullptr, D::Call<&B::ShowCompanionHelpProp>, VT_EMPTY},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT PermsObjectBase::Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  HoldAs(parent, &parent_);
  HoldAs(framework_sink, &framework_sink_);
  HoldAs(gardix, &connection_);
  manager_.Reset();
  ComPtr<IGdxExtensions> extensions;
  if (gardix != nullptr && SUCCEEDED(ComQuery(gardix, &extensions))) {
    ComPtr<IUnknown> manager;
    if (SUCCEEDED(extensions->FindGdxExtension(CLSID_ZARGatrix, manager.GetAddressOf()))) {
      HoldAs(manager.Get(), &manager_);
    }
  }
  return S_OK;
}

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
  if (SysStringLen(name) == 0) return E_FAIL;
  if (Utf8FromBstr(name) == Utf8FromBstr(name_)) return S_OK;
  // The owning node shows the set under its name; it never changes while attached.
  if (attached()) return E_FAIL;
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
  if (read_only == nullptr) return E_POINTER;
  *read_only = InAdminGroup() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

std::string PermsObjectBase::GetHelpFile() const { return "VIZor.chm"; }

std::string PermsObjectBase::GetCompanionHelpFile() const { return "VEDUZar.chm"; }

bool PermsObjectBase::InAdminGroup() {
  if (!parent_) return false;
  Bstr group;
  if (FAILED(parent_->GetGroupName(group.Out()))) return false;
  return IsAdminGroupName(group.Get());
}

void PermsObjectBase::KeepStoredName(BSTR stored) {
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
  if (framework_sink_) AfxMessageBox(LoadResourceString(message_id), MB_ICONERROR);
}

void PermsObjectBase::WritePermissionAudit(const std::string& message) {
  // Audit writing never holds up a change.
  if (connection_) {
    WriteAuditEntry(message, connection_.Get(), IDS_AUDIT_TITLE_PERMISSIONS, IDS_AUDIT_SOURCE);
  }
}

bool PermsObjectBase::CanEditGatrix() {
  bool administrator = false;
  if (login_user_name_ == nullptr && connection_) {
    LONG state = 0;
    Bstr user, server, alias;
    connection_->GetLoginState(&state, user.Out(), server.Out(), alias.Out());
    if (IsAdministratorName(user.Get())) {
      administrator = true;
    } else {
      // An empty name is remembered too, so the login state is read only once.
      login_user_name_ = SysAllocStringLen(user.View().data(), user.Length());
    }
  }
  if (login_user_name_ == nullptr && !administrator) return false;
  if (!manager_) return false;
  // The manager knows the built-in administrator only without a name.
  ComPtr<IUnknown> perms;
  IID perm_type = IidOf<IZARACPermsLMManager>();
  if (FAILED(manager_->GetPerms(administrator ? nullptr : login_user_name_, &perm_type,
                                perms.GetAddressOf()))) {
    return false;
  }
  ComPtr<IZARACPermsLMManager> rights;
  if (!perms || FAILED(ComQuery(perms.Get(), &rights))) return false;
  VARIANT_BOOL edit = VARIANT_FALSE;
  if (FAILED(rights->get_EditGatrix(&edit))) return false;
  return edit != 0;
}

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
  if (argument2 != nullptr) {
    message = FormatResourceText(format, {group_name, argument1, argument2});
  } else if (argument1 != nullptr) {
    message = FormatResourceText(format, {group_name, argument1});
  } else if (format.find("%d to %d", 1) != std::string::npos) {
    message = FormatResourceText(format, {group_name, old_value, new_value});
  } else {
    message = FormatResourceText(format, {group_name});
  }
  WritePermissionAudit(message);
  return true;
}
