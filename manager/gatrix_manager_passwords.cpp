// ZARGatrix's answers to the host's identity questions: whether a password is right (plainly,
// or counting consecutive wrong ones up to a lock-out report), whether a password or an
// account has expired, whether a user may work without the server, the Windows password check,
// and the login-related settings.
#include <cmath>
#include <string>

#include "hostapi/gdx_server_authentication.h"
#include "hostapi/nt_authentication.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_os_version.h"
#include "idl/zar_password_results.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/new_password_dialog.h"
#include "manager/user_name_view.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/system/clock.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

// Where VerifyUserPassword learns which provider is in force.
constexpr LONG kProviderFromSettings = 0;
// The host's login options are consulted instead; any other location value passes ProviderTest.
constexpr LONG kProviderFromHostLogin = 1;
// The count of consecutive wrong passwords at which the lock-out report starts.
constexpr int kWrongPasswordsBeforeLockOut = 3;
// The MaxTimeDisconnected value that lets a user work without the server for any length of time.
constexpr LONG kNoDisconnectionLimit = -1;

constexpr char kPasswordExpiredPrompt[] =
    "Your password has expired.  Please enter a new password.";

// Drops the time of day from a DATE, whose whole part counts days: 45000.75 becomes 45000.
DATE WholeDays(DATE date) { return std::trunc(date); }

// A flag of the settings as 1 or 0; E_FAIL, output untouched, without settings.
HRESULT ReadLoginFlag(IZARGatrixProperties* settings, bool inactive, LONG* out,
                      HRESULT (IZARGatrixProperties::*getter)(VARIANT_BOOL*)) {
  // The pointer is checked before the state, so a null out gives E_POINTER even while inactive.
  if (out == nullptr) return E_POINTER;
  if (settings == nullptr || inactive) return E_FAIL;
  // The getter's own result is not checked: if it fails, value keeps VARIANT_FALSE and the flag
  // reads 0.
  VARIANT_BOOL value = VARIANT_FALSE;
  (settings->*getter)(&value);
  *out = value != VARIANT_FALSE ? 1 : 0;
  return S_OK;
}

// The stored password, read through the record's own getter (the dispatch get is closed).
HRESULT StoredPassword(IZARACUserObj* user, Bstr* password) {
  return user->get_Password(password->Out());
}

}  // namespace

// ---- Settings the login uses ----

LONG ZARGatrix::MinimumPasswordLength() {
  // A minimum that cannot be read counts as 0, which no length falls below.
  LONG minimum = 0;
  if (FAILED(GetMinimumPasswordLength(&minimum))) minimum = 0;
  return minimum;
}

HRESULT ZARGatrix::GetAutoLogin(LONG* auto_login) {
  ModuleStateScope scope(ExtensionModuleState());
  return ReadLoginFlag(settings_.Get(), inactive_, auto_login, &IZARGatrixProperties::get_AutoLogin);
}

HRESULT ZARGatrix::GetClearPrevious(LONG* clear_previous) {
  ModuleStateScope scope(ExtensionModuleState());
  return ReadLoginFlag(settings_.Get(), inactive_, clear_previous,
                       &IZARGatrixProperties::get_ClearPreviousUserName);
}

// ---- Password checks ----

HRESULT ZARGatrix::IsUserValid(BSTR user, BSTR password) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    ComPtr<IZARACUserObj> record;
    // A plain comparison: unlike VerifyUserPassword, it neither counts wrong passwords nor
    // consults the provider, and an unknown user gives S_FALSE.
    if (FindUserByName(user, record.GetAddressOf()) != S_OK || !record) return S_FALSE;
    Bstr stored;
    if (FAILED(StoredPassword(record.Get(), &stored))) return S_FALSE;
    return PasswordsEqual(stored.View(), UnitsOf(password)) ? S_OK : S_FALSE;
  });
}

HRESULT ZARGatrix::VerifyUserPassword(BSTR user, BSTR password, BSTR authority,
                                      LONG auth_type_info_location) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown(
      [&] { return VerifyUserPasswordNow(user, password, authority, auth_type_info_location); });
}

HRESULT ZARGatrix::ProviderTest(LONG location) {
  // From the settings: only the own user list may verify here. Any other provider gives
  // ZAR_E_UNKNOWN_USER, and one that cannot be read gives E_FAIL.
  if (location == kProviderFromSettings) {
    int auth_type = 0;
    if (FAILED(GetSecurityProvider2(&auth_type))) return E_FAIL;
    return auth_type == kAuthTypeOwnUserList ? S_OK : ZAR_E_UNKNOWN_USER;
  }
  if (location == kProviderFromHostLogin) {
    ComPtr<IGdxConnectSettings> login_settings;
    // Without a host connection or its login settings, there is nothing to refuse.
    if (!connect_ || FAILED(ComQuery(connect_.Get(), &login_settings)) || !login_settings) {
      return S_OK;
    }
    Bstr provider;
    LONG auto_login = 0;
    LONG clear_previous = 0;
    // A non-empty provider name in the host's login options refuses the check.
    if (SUCCEEDED(login_settings->GetLoginOptions(provider.Out(), &auto_login, &clear_previous)) &&
        provider.Length() != 0) {
      return ZAR_E_UNKNOWN_USER;
    }
  }
  return S_OK;
}

HRESULT ZARGatrix::VerifyUserPasswordNow(BSTR user, BSTR password, BSTR authority,
                                         LONG location) {
  const Bstr given_password(UnitsOf(password));
  const std::u16string_view name = UnitsOf(user);
  const bool has_authority = SysStringLen(authority) != 0;
  // With an authority, or for the special administrator, the provider is not consulted at all.
  if (!has_authority && !IsSpecialAdministrator(name)) {
    if (HRESULT refused = ProviderTest(location); refused != S_OK) return refused;
  }
  // Checked after the provider test, so a refusing provider answers even for an empty name.
  if (name.empty()) return E_FAIL;

  // The name whose count a right password clears: a Windows account's mapped user.
  Bstr key(name);
  HRESULT outcome = S_OK;
  if (has_authority) {
    // The Windows path: the password must be valid for the authority, the account must map to a
    // local user, and that user must have a record.
    if (IsSSPIUserValid(user, given_password.Get(), authority) != S_OK) {
      outcome = ZAR_E_WRONG_PASSWORD;
    } else if (BSTR mapped = Bstr(name).Detach();
               IsRemoteUserOnLocal(authority, &mapped) != S_OK) {
      // The mapped name is not attached on this branch, so it is freed here.
      SysFreeString(mapped);
      outcome = ZAR_E_ACCOUNT_NOT_MAPPED;
    } else {
      // From here on, failures and clears are counted under the mapped name, not the one given.
      key = Bstr::Attach(mapped);
      ComPtr<IZARACUserObj> record;
      if (FindUserByName(key.Get(), record.GetAddressOf()) != S_OK || !record) {
        outcome = ZAR_E_UNKNOWN_USER;
      }
    }
  } else {
    ComPtr<IZARACUserObj> record;
    // An unknown user or an unreadable password returns before the counting, so neither adds a
    // wrong-password count.
    if (FindUserByName(user, record.GetAddressOf()) != S_OK || !record) return ZAR_E_UNKNOWN_USER;
    Bstr stored;
    if (HRESULT read = StoredPassword(record.Get(), &stored); FAILED(read)) return read;
    if (!PasswordsEqual(stored.View(), given_password.View())) outcome = ZAR_E_WRONG_PASSWORD;
  }

  if (outcome == S_OK) {
    // A right password clears the name's count, even after a lock-out was reported.
    failed_passwords_.Clear(key.View());
    return S_OK;
  }
  // Only wrong passwords are counted; an unmapped account, or a mapped name without a record, is
  // returned as it is.
  if (outcome != ZAR_E_WRONG_PASSWORD) return outcome;
  // Worked through for the own list: with a returned count of 1 or 2 the answer is
  // ZAR_E_WRONG_PASSWORD; from 3 on, every further wrong password gives ZAR_E_LOCKED_OUT along
  // with an audit line.
  const int count = failed_passwords_.AddFailure(key.View());
  // A wrong Windows password is counted and audited each time but never answered with a lock-out.
  if (has_authority) {
    // The audit names the account as authority\name, using the name as given, not the mapped one.
    const std::string account = Utf16ToUtf8(UnitsOf(authority)) + "\\" + Utf16ToUtf8(name);
    ManagerAuditWriter(
        FormatResourceText(LoadResourceString(IDS_AUDIT_WINDOWS_PASSWORD_WRONG), {account}));
    return outcome;
  }
  if (count < kWrongPasswordsBeforeLockOut) return outcome;
  ManagerAuditWriter(
      FormatResourceText(LoadResourceString(IDS_AUDIT_LOCKED_OUT), {Utf16ToUtf8(name)}));
  return ZAR_E_LOCKED_OUT;
}

HRESULT ZARGatrix::IsSSPIUserValid(BSTR user, BSTR password, BSTR domain) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    // Cleared first, so GetSSPIError reports only what this call left.
    sspi_error_text_.Reset();
    ComPtr<IZAROsVersion> os_version;
    LONG is_win_nt = 0;
    // The NT account service is used only when the version object answers S_OK with 1; otherwise
    // the host's server authentication is asked.
    const bool win_nt = SUCCEEDED(CreateInProcess(CLSID_ZAROsVersion, &os_version)) &&
                        os_version && os_version->IsWinNT(&is_win_nt) == S_OK && is_win_nt == 1;
    if (win_nt) {
      ComPtr<INTAuthentication> accounts;
      if (HRESULT created = CreateInProcess(CLSID_NTAuthentication, &accounts); FAILED(created)) {
        return created;
      }
      if (!accounts) return E_FAIL;
      const HRESULT checked = accounts->ValidateUser(user, password, domain);
      // Read after the check, so the text belongs to this ValidateUser call.
      accounts->GetLastError(sspi_error_text_.Out());
      return checked;
    }
    ComPtr<IGdxServerAuthentication> server;
    // Without a connection the answer is S_FALSE, not an error.
    if (!connect_ || FAILED(ComQuery(connect_.Get(), &server)) || !server) return S_FALSE;
    Bstr discarded;
    LONG valid = 0;
    const HRESULT checked = server->ValidateUser(user, password, discarded.Out(), &valid);
    // Only a successful call with a non-zero valid flag counts; the third output is discarded.
    return SUCCEEDED(checked) && valid != 0 ? S_OK : S_FALSE;
  });
}

HRESULT ZARGatrix::GetSSPIError(BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  *text = Bstr(sspi_error_text_.View()).Detach();
  return *text != nullptr ? S_OK : E_OUTOFMEMORY;
}

// ---- Expiry and disconnected work ----

bool ZARGatrix::PasswordExpiryTest(BSTR user) {
  ComPtr<IZARACUserObj> record;
  if (FindUserByName(user, record.GetAddressOf()) != S_OK || !record) return false;
  // Starts as VARIANT_TRUE, so a failed getter is read as a password that never expires.
  VARIANT_BOOL never = VARIANT_TRUE;
  if (FAILED(record->get_PasswordNeverExpires(&never)) || never == VARIANT_TRUE) return false;
  DATE last_changed = 0;
  SHORT every = 0;
  if (FAILED(record->GetPasswordLastChanged(&last_changed)) ||
      FAILED(record->get_AutoExpirePasswordEvery(&every))) {
    return false;
  }
  // Whole days on both sides: a password changed at 45000.6 with every set to 30 is expired from
  // 45030.0 on, and every 0 makes it expired from the day it was set.
  return WholeDays(last_changed) + every <= WholeDays(CurrentLocalTime());
}

HRESULT ZARGatrix::IsUserExpired(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    ComPtr<IZARACUserObj> record;
    if (FindUserByName(user, record.GetAddressOf()) != S_OK || !record) return S_FALSE;
    // Administrator names are never reported as expired.
    if (IsAdminUserName(user)) return S_FALSE;
    VARIANT_BOOL never = VARIANT_TRUE;
    if (FAILED(record->get_PasswordNeverExpires(&never)) || never == VARIANT_TRUE) return S_FALSE;
    DATE expiry = 0;
    if (FAILED(record->get_PasswordExpiryDate(&expiry))) return S_FALSE;
    // Only today is cut to whole days: an expiry of 45030.5 is reached on day 45031, because 45030
    // >= 45030.5 fails.
    return WholeDays(CurrentLocalTime()) >= expiry ? S_OK : S_FALSE;
  });
}

HRESULT ZARGatrix::IsPasswordExpired(BSTR user, BSTR password) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    // While bad_file_ is set, the answer is S_FALSE and no dialog is shown.
    if (bad_file_ || !PasswordExpiryTest(user)) return S_FALSE;
    NewPasswordDlg dialog(Utf16ToUtf8(UnitsOf(user)), false, MinimumPasswordLength(),
                          kPasswordExpiredPrompt, nullptr, nullptr);
    // Cancelling answers S_OK, as a successful change does; only a refused change gives S_FALSE.
    if (dialog.DoModal() != IDOK) return S_OK;
    // The change goes through ChangePassword, so the old password is checked again, with counting.
    return ChangePassword(user, password, BstrFromUtf8(dialog.password()).Get()) == S_OK
               ? S_OK
               : S_FALSE;
  });
}

HRESULT ZARGatrix::CanLogonDisconnected(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    ComPtr<IZARACUserObj> record;
    // An unknown user gives E_FAIL here, where the other checks answer S_FALSE.
    if (FindUserByName(user, record.GetAddressOf()) != S_OK || !record) return E_FAIL;
    std::string server;
    QueryLoginState(&server);
    DATE last_connected = 0;
    LONG max_days = 0;
    if (HRESULT hr = record->get_MaxTimeDisconnected(&max_days); FAILED(hr)) return hr;
    // Tested before the last connection is read, so an unlimited user needs no date for the
    // server.
    if (max_days == kNoDisconnectionLimit) return S_OK;
    if (HRESULT hr = record->GetLastDateConnected(BstrFromUtf8(server).Get(), &last_connected);
        FAILED(hr)) {
      return hr;
    }
    // Full times, not whole days: a last connection at 45000.5 with 10 days allows work until
    // 45010.5, and at 45010.6 the answer is S_FALSE.
    return last_connected + max_days < CurrentLocalTime() ? S_FALSE : S_OK;
  });
}

// ---- Password change ----

HRESULT ZARGatrix::ChangePassword(BSTR user, BSTR old_password, BSTR new_password) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    if (bad_file_) return E_FAIL;
    // The counted check: any answer but S_OK, a lock-out included, becomes ZAR_E_OLD_PASSWORD, and
    // the wrong attempt adds to the count.
    if (VerifyUserPassword(user, old_password, nullptr, kProviderFromSettings) != S_OK) {
      return ZAR_E_OLD_PASSWORD;
    }
    // Checked only after the old password was found right.
    if (IsUserExpired(user) == S_OK) return ZAR_E_ACCOUNT_EXPIRED;
    GUID perm_type = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> perms;
    ComPtr<IZARACPermsLMManager> rights;
    VARIANT_BOOL may_change = VARIANT_FALSE;
    // Only VARIANT_TRUE exactly grants the right; a missing set or a failing getter refuses it.
    if (FAILED(GetPerms(user, &perm_type, perms.GetAddressOf())) || !perms ||
        FAILED(ComQuery(perms.Get(), &rights)) || !rights ||
        FAILED(rights->get_ChangePassword(&may_change)) || may_change != VARIANT_TRUE) {
      return ZAR_E_NO_PASSWORD_RIGHT;
    }
    // The length is counted in UTF-8 bytes: "äb" counts 3, so non-ASCII characters count more than
    // once toward the minimum.
    const size_t length = Utf16ToUtf8(UnitsOf(new_password)).size();
    if (static_cast<long long>(length) < MinimumPasswordLength()) return ZAR_E_PASSWORD_TOO_SHORT;
    // No box: the caller asked a question, not for a dialog.
    return SetUserPassword(user, new_password, false);
  });
}
