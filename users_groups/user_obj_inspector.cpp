// How the host's property inspector shows a user record: hidden and read-only properties, the
// display names, and the Windows account, which is chosen in its own dialog.
#include "idl/zar_gatrix.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "resources/ids.h"
#include "users_groups/chosen_windows_account.h"
#include "users_groups/user_obj.h"

namespace {

// The two ids of the Windows account's properties, which the hidden, dialog and display-name
// answers below treat as a pair.
constexpr DISPID kSecureLoginName = ZARACUserObj::kSecureLoginNameId;
constexpr DISPID kSecureAuthority = 23;
// The authentication type of the security provider that signs users in with Windows accounts.
constexpr int kWindowsAuthentication = 2;

// The display name's string, or 0 for a property shown under its own name.
int DisplayNameId(DISPID id) {
  // Ids not listed give 0, so GetCustomPropertyName leaves those properties under their own names:
  // 16 gives the maximum-disconnected string, while 15 falls to the default and gives 0.
  switch (id) {
    case 3: return IDS_USER_PROP_NAME;
    case 4: return IDS_USER_PROP_FULL_NAME;
    case 5: return IDS_USER_PROP_TITLE;
    case 6: return IDS_USER_PROP_EMAIL;
    case 7: return IDS_USER_PROP_TELEPHONE;
    case 8: return IDS_USER_PROP_PAGER;
    case 9: return IDS_USER_PROP_FAX;
    case 10: return IDS_USER_PROP_SHIFT;
    case 11: return IDS_USER_PROP_PASSWORD;
    case 12: return IDS_USER_PROP_NEVER_EXPIRES;
    case 13: return IDS_USER_PROP_EXPIRE_EVERY;
    case 14: return IDS_USER_PROP_EXPIRY_DATE;
    case 16: return IDS_USER_PROP_MAX_DISCONNECTED;
    case 17: return IDS_USER_PROP_LAST_CHANGED;
    case kSecureLoginName: return IDS_USER_PROP_SECURE_LOGIN;
    case kSecureAuthority: return IDS_USER_PROP_SECURE_AUTHORITY;
    default: return 0;
  }
}

}  // namespace

HRESULT ZARACUserObj::IsPropertyHidden(IDispatch*, DISPID id, LONG* hidden) {
  ModuleStateScope scope(ExtensionModuleState());
  // Password, expiry period and expiry date are always hidden, whatever the authentication type.
  switch (id) {
    case kPasswordId:
    case kExpireEveryId:
    case kExpiryDateId:
      return AnswerOut<LONG>(hidden, 1);
    case kSecureLoginName:
    case kSecureAuthority: {
      // The Windows account matters only where Windows authenticates the users.
      int auth_type = 0;
      // A missing manager or a failed query counts as not Windows, so the account stays hidden.
      // With auth_type 2 and win_nt_ nonzero both account properties show; with auth_type 2 and
      // win_nt_ 0 they stay hidden.
      const bool windows = manager_ && SUCCEEDED(manager_->GetSecurityProvider2(&auth_type)) &&
                           auth_type == kWindowsAuthentication;
      return AnswerOut<LONG>(hidden, windows && win_nt_ != 0 ? 0 : 1);
    }
    default:
      // Every other property is shown.
      return AnswerOut<LONG>(hidden, 0);
  }
}

// Only the authority can be read-only. It is fixed when win_nt_ is set or when the record's name
// passes IsAdminUserName; every other id, the login name included, stays editable.
HRESULT ZARACUserObj::IsPropertyReadOnly(IDispatch*, DISPID id, VARIANT_BOOL* read_only) {
  ModuleStateScope scope(ExtensionModuleState());
  // This method checks the out pointer itself and answers E_POINTER for null.
  if (read_only == nullptr) return E_POINTER;
  // On a Windows system the authority comes with the account from its dialog.
  const bool fixed = id == kSecureAuthority &&
                     (win_nt_ != 0 || IsAdminUserName(fields_.texts[Text::kName].Get()));
  *read_only = fixed ? 1 : 0;
  return S_OK;
}

HRESULT ZARACUserObj::SupportCustomEditDialog(IDispatch*, DISPID id, LONG* result) {
  // Only the login name offers the dialog, and only with win_nt_ set.
  return AnswerOut<LONG>(result, id == kSecureLoginName && win_nt_ != 0 ? 1 : 0);
}

HRESULT ZARACUserObj::DisplayCustomEditDialog(HWND owner, IDispatch*, DISPID id, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result == nullptr) return E_POINTER;
  *result = 0;
  // Other ids answer 0 with S_OK.
  if (id != kSecureLoginName) return S_OK;
  // Confirmed or cancelled, the inspector reads the property again.
  *result = 1;
  // The old login and authority are copied out of the fields, so they still hold the earlier
  // values when TakeChosenAccount, which is handed this record, runs.
  const Bstr old_login(fields_.texts[Text::kSecureLoginName].View());
  const Bstr old_authority(fields_.texts[Text::kSecureAuthority].View());
  ComPtr<IZARGatrix> manager;
  // Without manager_, manager stays null and TakeChosenAccount gets a null pointer.
  if (manager_) ComQuery(manager_.Get(), &manager);
  NtAccountChoice choice;
  // Anything but IDOK leaves the record as it was, and result still holds 1.
  if (ShowNtAccountDialog(fields_.texts[Text::kName].View(), old_authority.View(),
                          old_login.View(), owner, &choice) != IDOK) {
    return S_OK;
  }
  // Only the kTaken outcome is reported, naming the old login; every other outcome returns S_OK
  // silently.
  if (TakeChosenAccount(manager.Get(), static_cast<IZARACUserObj*>(this), choice,
                        old_login.Get(), old_authority.Get()) == ChosenAccount::kTaken) {
    ShowAccountTaken(old_login.Get());
  }
  return S_OK;
}

// No property gets a left icon or a custom view. GetLeftIconHandle and GetCustomViewInfo clear
// their outputs, so a caller finds a null handle or string rather than an unset one.
HRESULT ZARACUserObj::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACUserObj::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  if (icon == nullptr) return E_POINTER;
  *icon = nullptr;
  return S_OK;
}

HRESULT ZARACUserObj::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACUserObj::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text, LONG* result) {
  if (text != nullptr) *text = nullptr;
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACUserObj::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  // A nonzero name_id gives a newly allocated BSTR that is detached to the caller, with result 1.
  // Zero gives a null text and result 0.
  const int name_id = DisplayNameId(id);
  *text = name_id != 0 ? BstrFromUtf8(LoadResourceString(name_id)).Detach() : nullptr;
  *result = name_id != 0 ? 1 : 0;
  return S_OK;
}

// Unlike SupportCustomEditDialog, this counts the authority too, and it answers with S_OK or
// S_FALSE rather than through an out value.
HRESULT ZARACUserObj::HasCustomEditDialog(DISPID id) {
  return (id == kSecureLoginName || id == kSecureAuthority) && win_nt_ != 0 ? S_OK : S_FALSE;
}
