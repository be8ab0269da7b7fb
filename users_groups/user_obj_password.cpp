// The user record's password: who may change it, the policy and storability checks every new
// password passes, the change itself, and the password's dates.
#include <cmath>

#include "hostapi/host_windows.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_gatrix.h"
#include "manager/audit_writer.h"
#include "manager/password_policy.h"
#include "module/extension_module.h"
#include "module/main_window.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/date.h"
#include "platform/automation/utf.h"
#include "platform/system/clock.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "users_groups/stored_password.h"
#include "users_groups/user_obj.h"
#include "util/bstr_helpers.h"

namespace {

std::u16string_view ViewOf(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

// Refusals of the administrator's expiry-date changes warn only every other time, and not when
// the month moved; the state is the whole process's, not one record's.
struct ExpiryWarningFilter {
  bool month_known = false;
  WORD month = 0;
  bool skip_next = false;
};
ExpiryWarningFilter g_expiry_warning;

WORD MonthOf(DATE date) {
  SYSTEMTIME time{};
  return VariantTimeToSystemTime(date, &time) ? time.wMonth : 0;
}

}  // namespace

void ResetExpiryDateWarningForTesting() { g_expiry_warning = ExpiryWarningFilter{}; }

HRESULT ZARACUserObj::CanChangePassword(BSTR password) {
  ModuleStateScope scope(ExtensionModuleState());
  return CheckPasswordChange(password, framework_sink_ != nullptr);
}

HRESULT ZARACUserObj::CheckPasswordChange(BSTR password, bool show) {
  const auto refuse = [&] {
    if (show) AfxMessageBox(LoadResourceString(IDS_NO_RIGHT_TO_EDIT), MB_OK | MB_ICONERROR);
    return E_FAIL;
  };
  // The manager may call back into this record; hold it for the call.
  ComPtr<IZARGatrix_Priv> manager = manager_;
  if (!manager) return refuse();
  Bstr current_user;
  if (FAILED(manager->GetCurrentUser(current_user.Out()))) return refuse();
  // Only "_Administrator", whom the manager does not name, has no permission set to ask.
  if (!current_user.IsNull()) {
    ComPtr<IZARGatrix> gatrix;
    if (FAILED(ComQuery(manager.Get(), &gatrix))) return refuse();
    GUID perm_type = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> perms;
    ComPtr<IZARACPermsLMManager> rights;
    if (gatrix->GetPerms(current_user.Get(), &perm_type, perms.GetAddressOf()) != S_OK ||
        !perms || FAILED(ComQuery(perms.Get(), &rights))) {
      return refuse();
    }
    const bool own = CompareBSTRNoCase(fields_.texts[Text::kName].Get(), current_user.Get()) == 0;
    VARIANT_BOOL right = VARIANT_FALSE;
    const HRESULT read =
        own ? rights->get_ChangePassword(&right) : rights->get_ChangeAllPasswords(&right);
    if (FAILED(read)) return E_FAIL;
    if (right == VARIANT_FALSE) return refuse();
  }

  const HWND owner = show ? HostMainWindow() : nullptr;
  const PasswordPolicy policy(ViewOf(password));
  if (policy.HasInvalidCharacters(show, owner) || policy.ExceedsMaxLength(show, owner)) {
    return E_FAIL;
  }
  LONG minimum = 0;
  if (FAILED(manager->GetMinimumPasswordLength(&minimum))) minimum = 0;
  if (policy.IsTooShort(minimum, show, owner)) return E_FAIL;
  return S_OK;
}

HRESULT ZARACUserObj::SetPassword(BSTR password, bool show, bool store) {
  // Its password is a setting of the build, not the data set's.
  if (IsAdministratorName(fields_.texts[Text::kName].Get())) return E_FAIL;
  if (CheckPasswordChange(password, show) != S_OK) return E_FAIL;
  if (!StoredPasswordReadsBack(password)) {
    if (show) {
      MessageBox(HostMainWindow(), LoadResourceString(IDS_PASSWORD_NOT_STORABLE),
                 LoadResourceString(IDS_PASSWORD_CAPTION), MB_OK | MB_ICONWARNING);
    }
    return E_FAIL;
  }
  if (!store) return S_OK;
  // Kept unit for unit; an empty or null password is held as the empty string.
  BSTR copy = SysAllocStringLen(ViewOf(password).data(), SysStringLen(password));
  if (copy == nullptr) return E_OUTOFMEMORY;
  fields_.texts[Text::kPassword] = Bstr::Attach(copy);
  fields_.password_enciphered = false;
  fields_.password_as_stored.reset();
  fields_.password_last_changed = CurrentLocalTime();
  WriteAuditEntry(FormatResourceText(LoadResourceString(IDS_AUDIT_PASSWORD_CHANGED),
                                     {Utf8FromBstr(fields_.texts[Text::kName].Get())}),
                  extensions_.Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
  NotifyPropChanged(kPasswordId);
  return S_OK;
}

HRESULT ZARACUserObj::put_Password(BSTR password) {
  ModuleStateScope scope(ExtensionModuleState());
  return SetPassword(password, framework_sink_ != nullptr, true);
}

HRESULT ZARACUserObj::CheckNewPassword(BSTR password, VARIANT_BOOL show) {
  ModuleStateScope scope(ExtensionModuleState());
  return SetPassword(password, show != VARIANT_FALSE && framework_sink_ != nullptr, false);
}

HRESULT ZARACUserObj::SetNewPassword(BSTR password, VARIANT_BOOL show) {
  ModuleStateScope scope(ExtensionModuleState());
  return SetPassword(password, show != VARIANT_FALSE && framework_sink_ != nullptr, true);
}

HRESULT ZARACUserObj::put_PasswordExpiryDate(DATE date) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!IsAdminUserName(fields_.texts[Text::kName].Get())) {
    fields_.password_expiry_date = date;
    NotifyPropChanged(kExpiryDateId);
    return S_OK;
  }
  ExpiryWarningFilter& filter = g_expiry_warning;
  if (!filter.month_known) {
    filter.month_known = true;
    filter.month = MonthOf(fields_.password_expiry_date);
  }
  if (filter.skip_next) {
    filter.skip_next = false;
    return E_FAIL;
  }
  filter.skip_next = true;
  const WORD month = MonthOf(date);
  if (month != filter.month) {
    filter.month = month;
  } else if (framework_sink_) {
    AfxMessageBox(LoadResourceString(IDS_ADMIN_EXPIRY_DATE_FIXED), MB_OK | MB_ICONWARNING);
  }
  return E_FAIL;
}

HRESULT ZARACUserObj::GetPasswordLastChanged(DATE* date) {
  if (date == nullptr) return E_POINTER;
  // Not known yet: from now on it is today.
  if (fields_.password_last_changed == -1.0) {
    fields_.password_last_changed = std::trunc(CurrentLocalTime());
  }
  *date = fields_.password_last_changed;
  return S_OK;
}

HRESULT ZARACUserObj::PutPasswordLastChanged(DATE date) {
  fields_.password_last_changed = date;
  return S_OK;
}
