// How the inspector shows the settings: names, read-only and hidden rows, drop-down lists and
// the guard before the security provider changes.
#include <array>

#include "idl/zar_gatrix_priv.h"
#include "manager/nt_account_dialog.h"
#include "manager/security_provider_table.h"
#include "module/extension_module.h"
#include "module/main_window.h"
#include "module/predefined_strings.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant_change_type.h"
#include "platform/com/out_value.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "settings/gatrix_properties.h"
#include "settings/settings_edit_rules.h"
#include "users_groups/chosen_windows_account.h"

namespace {

constexpr DISPID kSecurityProviderId = 16;
constexpr DISPID kAutoLoginId = 17;
constexpr DISPID kESigStatusId = 24;
constexpr DISPID kESigPropertiesId = 25;
constexpr DISPID kWarningPeriodId = 26;

struct PropertyShown {
  DISPID id;
  int name_id;
  LONG help_topic;
};

// Each shown setting with its inspector name and companion help topic. FindShown searches this
// table linearly, so an id absent here gets no custom name and no help topic.
constexpr std::array<PropertyShown, 11> kShown = {{
    {kSecurityProviderId, IDS_SETTINGS_PROP_SECURITY_PROVIDER, 3101},
    {kAutoLoginId, IDS_SETTINGS_PROP_AUTO_LOGIN, 3102},
    {18, IDS_SETTINGS_PROP_CLEAR_PREVIOUS_USER, 3103},
    {19, IDS_SETTINGS_PROP_CHECKIN_COMMENT, 3108},
    {20, IDS_SETTINGS_PROP_CHECKOUT_COMMENT, 3109},
    {21, IDS_SETTINGS_PROP_PLANT_AREAS, 3110},
    {22, IDS_SETTINGS_PROP_AUTO_LOCK_OUT, 3111},
    {23, IDS_SETTINGS_PROP_MIN_PASSWORD_LENGTH, 3112},
    {kESigStatusId, IDS_SETTINGS_PROP_ESIG_STATUS, 3115},
    {kESigPropertiesId, IDS_ESIG_PROP_OBJECT, 3120},
    {kWarningPeriodId, IDS_SETTINGS_PROP_WARNING_PERIOD, 3122},
}};

const PropertyShown* FindShown(DISPID id) {
  for (const PropertyShown& shown : kShown) {
    if (shown.id == id) return &shown;
  }
  return nullptr;
}

PredefinedString Entry(const std::string& text, DWORD cookie) {
  return {Utf8ToUtf16(text), cookie};
}

std::string ProviderName(int provider) {
  std::string name;
  GetSecurityProviderDisplayName(provider, &name);
  return name;
}

}  // namespace

// Fails only without the help service. With the service, an id outside kShown still returns S_OK
// without opening any topic.
HRESULT ZARGatrixProperties::ShowPropertyHelp(DISPID id) {
  if (!help_) return E_FAIL;
  if (const PropertyShown* shown = FindShown(id)) {
    help_->ShowCompanionTopic(help_file_.Get(), shown->help_topic);
  }
  return S_OK;
}

// Only the provider, automatic login and the warning period can be locked; every other id reads as
// editable.
HRESULT ZARGatrixProperties::IsPropertyReadOnly(IDispatch*, DISPID id, VARIANT_BOOL* read_only) {
  ModuleStateScope scope(ExtensionModuleState());
  if (read_only == nullptr) return E_POINTER;
  bool locked = false;
  switch (id) {
    case kSecurityProviderId:
      locked = IsSecurityProviderReadOnly(login_.Get(), manager_.Get(), win_nt_);
      break;
    case kAutoLoginId:
      locked = IsAutoLoginReadOnly(fields_.security_provider, manager_.Get());
      break;
    case kWarningPeriodId:
      // The warning period is locked while provider 0, the own user list, is chosen.
      locked = fields_.security_provider == 0;
      break;
    default:
      break;
  }
  *read_only = locked ? VARIANT_TRUE : 0;
  return S_OK;
}

// Only the security provider is guarded. Every other id passes with S_OK, and E_FAIL refuses the
// provider change.
HRESULT ZARGatrixProperties::BeforePropertyChange(IDispatch*, DISPID id, VARIANT* new_value,
                                                  VARIANT*, LONG) {
  ModuleStateScope scope(ExtensionModuleState());
  if (id != kSecurityProviderId) return S_OK;
  if (new_value == nullptr) return E_POINTER;
  // Judged as the put will receive it: a value that passes here in another type must not
  // escape the questions below.
  Variant provider;
  // For example, a VT_BSTR "0" becomes lVal 0 and asks for the same confirmation as VT_I4 0. A
  // value that cannot be converted returns the conversion's failure.
  if (HRESULT hr = VariantChangeType(provider.Get(), new_value, 0, VT_I4); FAILED(hr)) return hr;
  // Provider 0, the own user list, needs a Yes from the user; No returns E_FAIL. Any other value
  // goes through the administrator mapping instead.
  if (provider->lVal == 0) {
    return MessageBox(HostMainWindow(), LoadResourceString(IDS_CONFIRM_OWN_USER_LIST),
                      LoadResourceString(IDS_SECURITY_PROVIDER_CAPTION),
                      MB_YESNO | MB_ICONWARNING) == IDYES
               ? S_OK
               : E_FAIL;
  }
  return MapAdministratorAccount();
}

HRESULT ZARGatrixProperties::MapAdministratorAccount() {
  // Windows authentication must never start with the built-in administrator unmapped: every
  // step works on its record, so without one the change is refused.
  ComPtr<IZARGatrix_Priv> priv;
  // The private manager interface is the only way to reach the user record; without it the change
  // is refused.
  if (!manager_ || FAILED(ComQuery(manager_.Get(), &priv)) || !priv) return E_FAIL;
  const std::string admin_name = LoadResourceString(IDS_ADMIN_USER_NAME);
  const Bstr admin(BstrFromUtf8(admin_name));
  ComPtr<IZARACUserObj> record;
  if (FAILED(priv->GetZARUserObj(admin.Get(), record.GetAddressOf())) || !record) return E_FAIL;
  Bstr old_login, old_authority;
  // The previous mapping is kept for TakeChosenAccount and to decide below whether the
  // administrator had a login name before.
  record->get_SecureLoginName(old_login.Out());
  record->get_SecureAuthority(old_authority.Out());

  NtAccountChoice choice;
  // Cancel keeps whatever mapping the record has: the change simply does not happen.
  if (ShowNtAccountDialog(Utf8ToUtf16(admin_name), u"", u"", nullptr, &choice) != IDOK) {
    return E_FAIL;
  }
  // Any outcome other than kTaken returns S_OK, so the provider change goes ahead.
  if (TakeChosenAccount(manager_.Get(), record.Get(), choice, old_login.Get(),
                        old_authority.Get()) != ChosenAccount::kTaken) {
    return S_OK;
  }
  // The account was taken. With no previous login name the message is shown and the change is
  // refused. With one, ShowAccountTaken gets that name and the change goes ahead.
  if (old_login.Length() == 0) {
    MessageBox(nullptr, LoadResourceString(IDS_ADMIN_ACCOUNT_OF_ANOTHER_USER),
               LoadResourceString(IDS_WINDOWS_ACCOUNT_CAPTION), MB_OK);
    return E_FAIL;
  }
  ShowAccountTaken(old_login.Get());
  return S_OK;
}

HRESULT ZARGatrixProperties::AfterPropertyChange(IDispatch*, DISPID) { return S_OK; }

HRESULT ZARGatrixProperties::QueryChangeOptions(IDispatch*, DISPID, LONG*) {
  return kNoChangeOptions;
}

HRESULT ZARGatrixProperties::GetDisplayString(DISPID, BSTR*) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::MapPropertyToPage(DISPID, CLSID*) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::GetPredefinedStrings(DISPID id, CALPOLESTR* strings,
                                                  CADWORD* cookies) {
  ModuleStateScope scope(ExtensionModuleState());
  if (id == kSecurityProviderId) {
    // The cookies equal the provider values 0 and 1; the display names come from the provider
    // table.
    const PredefinedString entries[] = {Entry(ProviderName(0), 0), Entry(ProviderName(1), 1)};
    return MakePredefinedStrings(entries, strings, cookies);
  }
  if (id == kESigStatusId) {
    // Listed in the order dialog, off, external, while the cookies carry the status values 1, 0
    // and 2 that put_ESigStatus accepts.
    const PredefinedString entries[] = {Entry(LoadResourceString(IDS_ESIG_STATUS_DIALOG), 1),
                                        Entry(LoadResourceString(IDS_ESIG_STATUS_OFF), 0),
                                        Entry(LoadResourceString(IDS_ESIG_STATUS_EXTERNAL), 2)};
    return MakePredefinedStrings(entries, strings, cookies);
  }
  return E_NOTIMPL;
}

HRESULT ZARGatrixProperties::GetPredefinedValue(DISPID, DWORD, VARIANT*) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::IsPropertyHidden(IDispatch*, DISPID id, LONG* hidden) {
  // The provider row is hidden while win_nt_ is 0. The e-signature object row is hidden while the
  // status is 0, the cookie of the off entry; put_ESigStatus rebuilds the view when that changes.
  const bool off = (id == kSecurityProviderId && win_nt_ == 0) ||
                   (id == kESigPropertiesId && fields_.esig_status == 0);
  return AnswerOut<LONG>(hidden, off ? 1 : 0);
}

HRESULT ZARGatrixProperties::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text,
                                                   LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  // An id outside kShown gets an empty name and *result 0, still with S_OK.
  const PropertyShown* shown = FindShown(id);
  *text = BstrFromUtf8(shown != nullptr ? LoadResourceString(shown->name_id) : "").Detach();
  *result = shown != nullptr ? 1 : 0;
  return S_OK;
}
