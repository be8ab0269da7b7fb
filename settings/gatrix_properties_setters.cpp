// The settings' property setters: each change is stored, marks the object dirty and is audited.
#include "hostapi/gdx_audit.h"
#include "hostapi/security_settings.h"
#include "manager/audit_writer.h"
#include "module/extension_module.h"
#include "module/main_window.h"
#include "module/resource_strings.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "settings/esig_value_names.h"
#include "settings/gatrix_properties.h"
#include "settings/settings_edit_rules.h"
#include "util/bstr_helpers.h"

namespace {

constexpr char kConfigurationKey[] = "SOFTWARE\\Corvel\\Tessary\\Configuration";
constexpr char kNtAuthenticationValue[] = "Manager NT Authentication";

// Statuses 1 and 2 both count as signatures in use; only 0 does not.
bool SignaturesInUse(LONG status) { return status == 1 || status == 2; }

// The host's authentication mode for a provider: 1 own user list, 2 Windows, 0 none known.
LONG AuthenticationModeOf(LONG provider) {
  switch (provider) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
  }
}

// Stores 1 for provider 1 and 0 for any other provider. A key that cannot be opened or created
// ends the call without any report.
void WriteNtAuthenticationValue(LONG provider) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kConfigurationKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const DWORD value = provider == 1 ? 1 : 0;
  RegSetValueEx(key, kNtAuthenticationValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                sizeof value);
  RegCloseKey(key);
}

std::string Text(int id) { return LoadResourceString(id); }

// Compares by length and then by UTF-16 units, with case. A null BSTR has length 0, so null and
// empty texts count as equal here.
bool SameUnits(BSTR a, BSTR b) {
  const UINT length = SysStringLen(a);
  if (length != SysStringLen(b)) return false;
  return length == 0 || std::u16string_view(a, length) == std::u16string_view(b, length);
}

}  // namespace

// The settings post their own entries whether or not the host audits: changes of who may log in
// and how are always recorded. Only the e-signature status goes through the shared writer.
void ZARGatrixProperties::AuditChange(const std::string& message) {
  ComPtr<IGdxAuditLog> log;
  // Without the login connection or its audit-log interface nothing is posted, and the caller is
  // not told.
  if (!login_ || FAILED(ComQuery(login_.Get(), &log)) || !log) return;
  PostAuditRecord(log.Get(), message, IDS_AUDIT_TITLE_SETTINGS, IDS_AUDIT_SOURCE);
}

void ZARGatrixProperties::WarnOutOfRange() {
  MessageBox(HostMainWindow(), Text(IDS_SETTINGS_VALUE_OUT_OF_RANGE), Text(IDS_SETTINGS_CAPTION),
             MB_OK | MB_ICONWARNING);
}

// Values compare as raw VARIANT_BOOLs, so 1 and VARIANT_TRUE (-1) differ. Storing -1 after 1
// stores again and audits the on text again.
HRESULT ZARGatrixProperties::PutFlag(VARIANT_BOOL OwnFields::*field, VARIANT_BOOL value,
                                     int on_id, int off_id) {
  ModuleStateScope scope(ExtensionModuleState());
  if (fields_.*field == value) return S_OK;
  fields_.*field = value;
  dirty_ = true;
  AuditChange(Text(value != 0 ? on_id : off_id));
  return S_OK;
}

HRESULT ZARGatrixProperties::put_AutoLogin(VARIANT_BOOL value) {
  {
    ModuleStateScope scope(ExtensionModuleState());
    // The same rule IsPropertyReadOnly shows for this row, applied here for callers outside the
    // inspector too.
    if (IsAutoLoginReadOnly(fields_.security_provider, manager_.Get())) return E_ACCESSDENIED;
  }
  return PutFlag(&OwnFields::auto_login, value, IDS_AUDIT_AUTO_LOGIN_ON, IDS_AUDIT_AUTO_LOGIN_OFF);
}
HRESULT ZARGatrixProperties::put_ClearPreviousUserName(VARIANT_BOOL value) {
  return PutFlag(&OwnFields::clear_previous_user_name, value, IDS_AUDIT_CLEAR_PREVIOUS_ON,
                 IDS_AUDIT_CLEAR_PREVIOUS_OFF);
}
HRESULT ZARGatrixProperties::put_RequireCheckinComment(VARIANT_BOOL value) {
  return PutFlag(&OwnFields::require_checkin_comment, value, IDS_AUDIT_CHECKIN_COMMENT_ON,
                 IDS_AUDIT_CHECKIN_COMMENT_OFF);
}
HRESULT ZARGatrixProperties::put_RequireCheckoutComment(VARIANT_BOOL value) {
  return PutFlag(&OwnFields::require_checkout_comment, value, IDS_AUDIT_CHECKOUT_COMMENT_ON,
                 IDS_AUDIT_CHECKOUT_COMMENT_OFF);
}

HRESULT ZARGatrixProperties::put_SecurityProvider(LONG provider) {
  ModuleStateScope scope(ExtensionModuleState());
  // A locked provider returns E_ACCESSDENIED before the value is even compared.
  if (IsSecurityProviderReadOnly(login_.Get(), manager_.Get(), win_nt_)) return E_ACCESSDENIED;
  if (provider == fields_.security_provider) return S_OK;
  // Posted before the value changes, and the entry carries neither the old nor the new provider.
  AuditChange(Text(IDS_AUDIT_SECURITY_PROVIDER));
  fields_.security_provider = provider;
  // Automatic login means nothing to the own user list: a true value is switched off with it.
  if (provider == 0 && fields_.auto_login == VARIANT_TRUE) {
    fields_.auto_login = 0;
    // The inspector is refreshed so its automatic-login row shows the reset value.
    if (ComPtr<IZARPropertyDispatch2> inspector = Inspector2()) inspector->RefreshValues();
    AuditChange(Text(IDS_AUDIT_AUTO_LOGIN_RESET));
  }
  dirty_ = true;
  // Runs only on a real change and after the store. A failure inside it still leaves S_OK and the
  // new provider in place.
  PublishSecurityProvider(provider);
  return S_OK;
}

void ZARGatrixProperties::PublishSecurityProvider(LONG provider) {
  ComPtr<IZARSecuritySettings> settings;
  // If creating the settings object or reaching its second interface fails, the call simply
  // returns. The registry value is then not written either, since it is written only after
  // SetAuthenticationMode.
  if (FAILED(CoCreateInstance(CLSID_ZARSecuritySettings, nullptr,
                              CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IidOf<IZARSecuritySettings>(), settings.ReleaseAndGetVoidAddress())) ||
      !settings) {
    return;
  }
  ComPtr<IZARSecuritySettings2> settings2;
  if (FAILED(ComQuery(settings.Get(), &settings2)) || !settings2) return;
  // For example, provider 1 sets mode 2 and writes registry value 1; provider 0 sets mode 1 and
  // writes 0.
  settings2->SetAuthenticationMode(AuthenticationModeOf(provider));
  WriteNtAuthenticationValue(provider);
}

HRESULT ZARGatrixProperties::put_PlantAreas(BSTR text) {
  ModuleStateScope scope(ExtensionModuleState());
  // Case is ignored, so changing only the letter case stores nothing and audits nothing.
  if (CompareBSTRNoCase(fields_.plant_areas.Get(), text) == 0) return S_OK;
  AssignBSTR(fields_.plant_areas.Out(), text);
  dirty_ = true;
  AuditChange(Text(IDS_AUDIT_PLANT_AREAS));
  return S_OK;
}

HRESULT ZARGatrixProperties::UpdateAutoLockOutParams(LONG timeout, LONG speed, BSTR text) {
  ModuleStateScope scope(ExtensionModuleState());
  // Each of the three values is compared and audited on its own, so one call posts zero to three
  // entries. The timeout entry carries the old then the new value, for example 5 then 10.
  if (timeout != fields_.lock_out_timeout) {
    AuditChange(FormatResourceText(Text(IDS_AUDIT_LOCK_OUT_TIMEOUT),
                                   {fields_.lock_out_timeout, timeout}));
    fields_.lock_out_timeout = timeout;
    dirty_ = true;
  }
  // Unlike put_PlantAreas, the text compares with case.
  if (!SameUnits(fields_.lock_out_text.Get(), text)) {
    AuditChange(Text(IDS_AUDIT_LOCK_OUT_TEXT));
    AssignBSTR(fields_.lock_out_text.Out(), text);
    dirty_ = true;
  }
  if (speed != fields_.lock_out_speed) {
    AuditChange(Text(IDS_AUDIT_LOCK_OUT_SPEED));
    fields_.lock_out_speed = speed;
    dirty_ = true;
  }
  return S_OK;
}

// The two password settings audit every valid call, an unchanged value too.
HRESULT ZARGatrixProperties::put_MinPasswordLength(LONG length) {
  ModuleStateScope scope(ExtensionModuleState());
  // Accepts 0 to 10 inclusive. For example, 11 or -1 shows the warning and returns S_FALSE without
  // storing or auditing.
  if (length < 0 || length > 10) {
    WarnOutOfRange();
    return S_FALSE;
  }
  // The entry is built before the store so that it shows the old length first. The object becomes
  // dirty even when the two are equal.
  AuditChange(FormatResourceText(Text(IDS_AUDIT_MIN_PASSWORD_LENGTH),
                                 {fields_.min_password_length, length}));
  dirty_ = true;
  fields_.min_password_length = length;
  return S_OK;
}

HRESULT ZARGatrixProperties::put_PwsdChgWarningPeriod(LONG days) {
  ModuleStateScope scope(ExtensionModuleState());
  // Only negative days are refused; there is no upper bound.
  if (days < 0) {
    WarnOutOfRange();
    return S_FALSE;
  }
  AuditChange(
      FormatResourceText(Text(IDS_AUDIT_WARNING_PERIOD), {fields_.warning_period, days}));
  dirty_ = true;
  fields_.warning_period = days;
  return S_OK;
}

HRESULT ZARGatrixProperties::put_ESigStatus(LONG status) {
  ModuleStateScope scope(ExtensionModuleState());
  // Unlike the password settings, an out-of-range status is refused with E_INVALIDARG and no
  // warning.
  if (status < 0 || status > 2) return E_INVALIDARG;
  const LONG old_status = fields_.esig_status;
  if (status == old_status) return S_OK;
  // Goes through the shared writer instead of AuditChange, with both statuses given by name.
  WriteAuditEntry(FormatResourceText(Text(IDS_AUDIT_ESIG_STATUS),
                                     {ESigStatusName(old_status), ESigStatusName(status)}),
                  login_.Get(), IDS_AUDIT_TITLE_SETTINGS, IDS_AUDIT_SOURCE);
  fields_.esig_status = status;
  dirty_ = true;
  // Only a switch between off and in use touches the view. 1 to 2 stores and audits but rebuilds
  // nothing, while 0 to 1 also expands the e-signature properties before the rebuild.
  if (SignaturesInUse(old_status) != SignaturesInUse(status)) {
    if (SignaturesInUse(status)) AutoExpandESigProps();
    // ESigProperties is shown only while signatures are in use.
    if (ComPtr<IZARPropertyDispatch2> inspector = Inspector2()) inspector->RebuildView();
  }
  return S_OK;
}
