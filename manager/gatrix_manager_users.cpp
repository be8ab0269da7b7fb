// ZARGatrix's user queries: the user list's answers passed on (its array for outside callers,
// its indexed look-up for the extension's own objects), the users mapped to Windows accounts,
// the security provider the settings name, the save on request, and the connection date of the
// user logged in.
#include <string>
#include <vector>

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_guid_identification.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/security_provider_table.h"
#include "manager/user_name_view.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/text/ascii_case.h"
#include "platform/system/clock.h"
#include "resources/ids.h"

namespace {

constexpr LONG kWindowsAuthenticationProvider = 1;

// Runs `find` on `lookup` unless there is none (nobody found); `*user` is null unless found.
template <typename Find>
HRESULT FindThrough(IZARUserLookup* lookup, IZARACUserObj** user, Find find) {
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  if (lookup == nullptr) return S_FALSE;
  return find(lookup);
}

}  // namespace

IZARACUserList_Priv* ZARGatrix::ActiveUserList() const {
  return inactive_ ? nullptr : user_list_.Get();
}

ComPtr<IZARUserLookup> ZARGatrix::ActiveUserLookup() const {
  ComPtr<IZARUserLookup> lookup;
  if (IZARACUserList_Priv* list = ActiveUserList(); list != nullptr) ComQuery(list, &lookup);
  return lookup;
}

HRESULT ZARGatrix::ConfiguredSecurityProvider(LONG* provider) const {
  *provider = 0;
  if (!settings_) return E_FAIL;
  // A settings object that cannot answer leaves the own user list in force.
  settings_->get_SecurityProvider(provider);
  return S_OK;
}

// ---- IZARUserLookup ----

HRESULT ZARGatrix::FindUserByName(BSTR name, IZARACUserObj** user) {
  ModuleStateScope scope(ExtensionModuleState());
  // A zero unit would let a longer spelling reach a user through a list that cuts names there.
  const bool usable = !HasZeroUnit(UnitsOf(name));
  return FindThrough(usable ? ActiveUserLookup().Get() : nullptr, user,
                     [&](IZARUserLookup* lookup) { return lookup->FindUserByName(name, user); });
}

HRESULT ZARGatrix::FindUserByGuid(const GUID* guid, IZARACUserObj** user) {
  ModuleStateScope scope(ExtensionModuleState());
  return FindThrough(ActiveUserLookup().Get(), user,
                     [&](IZARUserLookup* lookup) { return lookup->FindUserByGuid(guid, user); });
}

HRESULT ZARGatrix::FindUserByAccount(BSTR domain, BSTR account, IZARACUserObj** user) {
  ModuleStateScope scope(ExtensionModuleState());
  return FindThrough(ActiveUserLookup().Get(), user, [&](IZARUserLookup* lookup) {
    return lookup->FindUserByAccount(domain, account, user);
  });
}

HRESULT ZARGatrix::GetUserCount(LONG* count) {
  ModuleStateScope scope(ExtensionModuleState());
  if (count == nullptr) return E_POINTER;
  *count = 0;
  ComPtr<IZARUserLookup> lookup = ActiveUserLookup();
  return lookup ? lookup->GetUserCount(count) : S_OK;
}

// ---- IZARGatrix ----

HRESULT ZARGatrix::GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACUserList_Priv> list(ActiveUserList());
  if (!list) return E_NOTIMPL;
  return list->GetUserList(max_size, actual_size, users);
}

HRESULT ZARGatrix::GetAdminGuid(GUID* admin) {
  ModuleStateScope scope(ExtensionModuleState());
  if (admin == nullptr) return E_POINTER;
  ComPtr<IZARACUserObj> user;
  const Bstr name = BstrFromUtf8(LoadResourceString(IDS_ADMIN_USER_NAME));
  if (FindUserByName(name.Get(), user.GetAddressOf()) != S_OK || !user) return E_FAIL;
  ComPtr<IZARGUIDIdentification> identity;
  if (FAILED(ComQuery(user.Get(), &identity)) || !identity) return E_FAIL;
  return identity->GetGUID(admin);
}

HRESULT ZARGatrix::IsRemoteUserOnLocal(BSTR domain, BSTR* remote_user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (remote_user == nullptr) return E_POINTER;
  if (SysStringLen(domain) == 0 && SysStringLen(*remote_user) == 0) return S_FALSE;
  ComPtr<IZARACUserObj> user;
  if (FindUserByAccount(domain, *remote_user, user.GetAddressOf()) != S_OK || !user) {
    return S_FALSE;
  }
  Bstr name;
  if (HRESULT hr = user->get_Name(name.Out()); FAILED(hr)) return hr;
  SysFreeString(*remote_user);
  *remote_user = name.Detach();
  return S_OK;
}

// ---- IZARGatrix_Priv ----

HRESULT ZARGatrix::GetListAllUsers(VARIANT* users) {
  ModuleStateScope scope(ExtensionModuleState());
  const Bstr everyone = BstrFromUtf8(LoadResourceString(IDS_EVERYONE_GROUP_NAME));
  const HRESULT hr = GetUsersInGroup(everyone.Get(), users);
  return hr == S_FALSE ? E_FAIL : hr;
}

HRESULT ZARGatrix::GetZARUserObj(BSTR user, IZARACUserObj** found) {
  ModuleStateScope scope(ExtensionModuleState());
  if (found == nullptr) return E_POINTER;
  // The caller's output stays as it was unless a user matches.
  ComPtr<IZARACUserObj> match;
  if (FindUserByName(user, match.GetAddressOf()) == S_OK && match) *found = match.Detach();
  return S_OK;
}

HRESULT ZARGatrix::GetUsersInGroup(BSTR group, VARIANT* users) {
  ModuleStateScope scope(ExtensionModuleState());
  if (users == nullptr) return E_POINTER;
  users->vt = VT_EMPTY;
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  ComPtr<IZARACGroup_Priv> found;
  // No group of that name is the list's S_FALSE, passed on as it is.
  if (HRESULT hr = list->GetGroupPriv(group, found.GetAddressOf()); hr != S_OK || !found) {
    return FAILED(hr) ? hr : S_FALSE;
  }
  // Every member, however many: the 1,024 places bind only the outside callers' arrays.
  return ListQueryToVariant<IZARACUserObj>(
      [&](LONG max_size, LONG* actual_size, IZARACUserObj** array) {
        return found->GetUsersInGroup(max_size, actual_size, array);
      },
      users, /*every=*/true);
}

HRESULT ZARGatrix::GetSecurityProvider(BSTR* display_name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (display_name == nullptr) return E_POINTER;
  LONG provider = 0;
  if (HRESULT hr = ConfiguredSecurityProvider(&provider); FAILED(hr)) return hr;
  std::string name;
  GetSecurityProviderDisplayName(static_cast<int>(provider), &name);
  *display_name = BstrFromUtf8(name).Detach();
  return S_OK;
}

HRESULT ZARGatrix::GetSecurityProvider2(int* auth_type) {
  ModuleStateScope scope(ExtensionModuleState());
  if (auth_type == nullptr) return E_POINTER;
  LONG provider = 0;
  if (HRESULT hr = ConfiguredSecurityProvider(&provider); FAILED(hr)) return hr;
  *auth_type =
      provider == kWindowsAuthenticationProvider ? kAuthTypeWindows : kAuthTypeOwnUserList;
  return S_OK;
}

HRESULT ZARGatrix::SaveGatrix() {
  ModuleStateScope scope(ExtensionModuleState());
  return SUCCEEDED(SaveDataSet()) ? S_OK : S_FALSE;
}

// ---- IZARGatrix_Sane ----

HRESULT ZARGatrix::GetUserList(VARIANT* users) {
  ModuleStateScope scope(ExtensionModuleState());
  return ListQueryToVariant<IZARACUserObj>(
      [this](LONG max_size, LONG* actual_size, IZARACUserObj** array) {
        return GetUserList(max_size, actual_size, array);
      },
      users);
}

HRESULT ZARGatrix::AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                                   IUnknown** created) {
  ModuleStateScope scope(ExtensionModuleState());
  if (inactive_) return E_NOTIMPL;
  LONG min_length = 0;
  if (ComPtr<IZARGatrixProperties> settings(settings_); settings) {
    settings->get_MinPasswordLength(&min_length);
  }
  if (min_length > 0 &&
      (password == nullptr || SysStringLen(password) < static_cast<UINT>(min_length))) {
    return ZAR_E_USER_PASSWORD;
  }
  ComPtr<IZARACUserList_Priv2> list;
  if (!user_list_ || FAILED(ComQuery(user_list_.Get(), &list)) || !list) return E_FAIL;
  const HRESULT hr = list->AddUserInternal(user, password, remote_user, domain, created);
  // A save skipped because the data set is not held here is not the caller's failure.
  if (SUCCEEDED(hr)) SaveDataSet();
  return hr;
}

HRESULT ZARGatrix::CanDeleteUser(BSTR user) {
  if (IsBuiltInUserName(user) || IsReservedUserName(user) || IsAdministratorName(user)) {
    return E_ACCESSDENIED;
  }
  Bstr current;
  GetCurrentUser(current.Out());
  if (current.Length() != 0 &&
      EqualsIgnoringAsciiCase(Utf8FromBstr(current.Get()), Utf8FromBstr(user))) {
    return E_ACCESSDENIED;
  }
  return S_OK;
}

HRESULT ZARGatrix::DeleteUserInternal(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACUserList_Priv> list(ActiveUserList());
  if (!list) return E_NOTIMPL;
  if (HRESULT hr = CanDeleteUser(user); FAILED(hr)) return hr;
  ComPtr<IZARACUserListSink> sink;
  if (FAILED(ComQuery(list.Get(), &sink)) || !sink) return E_FAIL;
  // Taken before the user goes. The list deletes by the exact name, the look-up folds letter
  // case: only a record of exactly that name is the one deleted.
  GUID guid{};
  bool known = false;
  ComPtr<IZARACUserObj> record;
  if (FindUserByName(user, record.GetAddressOf()) == S_OK && record) {
    Bstr name;
    ComPtr<IZARGUIDIdentification> identity;
    known = SUCCEEDED(record->get_Name(name.Out())) &&
            name.View() == std::u16string_view(user, SysStringLen(user)) &&
            SUCCEEDED(ComQuery(record.Get(), &identity)) && identity &&
            SUCCEEDED(identity->GetGUID(&guid));
  }
  record.Reset();
  return FinishInternalDelete(sink->Delete(user), known ? &guid : nullptr, ZAR_E_NO_SUCH_USER);
}

HRESULT ZARGatrix::FinishInternalDelete(HRESULT deleted, const GUID* guid,
                                        HRESULT no_such_name) {
  if (deleted == E_FAIL) return no_such_name;
  ComPtr<IGdxExtPropNotify> notify;
  if (SUCCEEDED(deleted) && guid != nullptr && extensions_ &&
      SUCCEEDED(ComQuery(extensions_.Get(), &notify)) && notify) {
    notify->ObjectDeleted(guid);
  }
  SaveDataSet();
  return deleted;
}

// ---- Start-up ----

void ZARGatrix::RecordConnectionDate(const std::string& server) {
  Bstr current;
  GetCurrentUser(current.Out());
  // "_Administrator" has no current-user name and no record.
  if (current.Length() == 0) return;
  ComPtr<IZARACUserObj> user;
  if (FindUserByName(current.Get(), user.GetAddressOf()) != S_OK || !user) return;
  user->PutLastDateConnected(BstrFromUtf8(server).Get(), CurrentLocalTime());
}
