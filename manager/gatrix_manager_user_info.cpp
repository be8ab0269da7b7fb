// ZARGatrix's look-ups of what a user's record holds: one property by its dispid, the Windows
// account a user is mapped to, and the e-mail addresses of a list of users, groups and plain
// addresses.
#include <string>
#include <string_view>
#include <vector>

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_user_obj.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "module/extension_module.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "util/token_splitter.h"
#include "util/whole_list.h"

namespace {

constexpr LONG kDispidSecureLoginName = 22;
constexpr LONG kDispidSecureAuthority = 23;
constexpr LONG kWindowsAuthenticationProvider = 1;

std::string_view TrimmedWhiteSpace(std::string_view text) {
  constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Appends `address` to a comma-separated list; an empty address adds nothing.
void AppendAddress(std::string_view address, std::string* list) {
  if (address.empty()) return;
  if (!list->empty()) list->push_back(',');
  list->append(address);
}

std::string EMailAddressOf(IZARACUserObj* user) {
  Bstr address;
  if (FAILED(user->get_EmailAddress(address.Out()))) return {};
  return Utf8FromBstr(address.Get());
}

// A string property's value as the output a caller frees: an empty string gives null.
HRESULT TakeText(VARIANT* value, BSTR* out) {
  if (value->vt != VT_BSTR) return E_FAIL;
  if (SysStringLen(value->bstrVal) != 0) {
    *out = value->bstrVal;
    value->vt = VT_EMPTY;
    value->bstrVal = nullptr;
  }
  return S_OK;
}

}  // namespace

// ---- IZARGatrix5 ----

HRESULT ZARGatrix::get_UserProperty(BSTR user, LONG dispid, VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACUserObj> record;
  if (FAILED(GetZARUserObj(user, record.GetAddressOf())) || !record) return ZAR_E_UNKNOWN_USER;
  return record->get_Property(dispid, value);
}

HRESULT ZARGatrix::GetUserSecurityInfo(BSTR manager_user, BSTR* secure_name,
                                       BSTR* secure_domain) {
  ModuleStateScope scope(ExtensionModuleState());
  if (secure_name == nullptr || secure_domain == nullptr) return E_POINTER;
  *secure_name = nullptr;
  *secure_domain = nullptr;
  Variant name;
  Variant domain;
  if (HRESULT hr = get_UserProperty(manager_user, kDispidSecureLoginName, name.Get());
      FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = get_UserProperty(manager_user, kDispidSecureAuthority, domain.Get());
      FAILED(hr)) {
    return hr;
  }
  if (name->vt != VT_BSTR || domain->vt != VT_BSTR) return E_FAIL;
  TakeText(name.Get(), secure_name);
  TakeText(domain.Get(), secure_domain);
  LONG provider = 0;
  ConfiguredSecurityProvider(&provider);
  return provider == kWindowsAuthenticationProvider ? S_OK : S_FALSE;
}

// ---- IZARGatrix6 ----

HRESULT ZARGatrix::GroupEMailAddresses(BSTR group, std::string* addresses) {
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return S_FALSE;
  ComPtr<IZARACGroup_Priv> found;
  // S_FALSE is the list's "no such group", and then no node was handed out.
  if (list->GetGroupPriv(group, found.GetAddressOf()) != S_OK || !found) return S_FALSE;
  std::vector<ComPtr<IZARACUserObj>> members;
  TakeWholeList<IZARACUserObj>(
      [&](LONG max_size, LONG* actual_size, IZARACUserObj** array) {
        return found->GetUsersInGroup(max_size, actual_size, array);
      },
      &members);
  for (const ComPtr<IZARACUserObj>& member : members) {
    if (member) AppendAddress(EMailAddressOf(member.Get()), addresses);
  }
  return S_OK;
}

HRESULT ZARGatrix::GetEMailAddress(BSTR user_list, BSTR* email_list) {
  ModuleStateScope scope(ExtensionModuleState());
  if (inactive_) return E_NOTIMPL;
  if (email_list == nullptr) return E_POINTER;
  *email_list = nullptr;
  return NothingThrown([&] {
    const std::string names = Utf8FromBstr(user_list);
    std::string result;
    int32_t position = 0;
    while (position != -1) {
      const std::string token = NextToken(&position, names, ",", nullptr);
      const std::string_view name = TrimmedWhiteSpace(token);
      if (name.empty()) continue;
      const Bstr name_text = BstrFromUtf8(name);
      std::string members;
      if (GroupEMailAddresses(name_text.Get(), &members) == S_OK) {
        AppendAddress(members, &result);
        continue;
      }
      ComPtr<IZARACUserObj> user;
      if (SUCCEEDED(GetZARUserObj(name_text.Get(), user.GetAddressOf())) && user) {
        AppendAddress(EMailAddressOf(user.Get()), &result);
        continue;
      }
      // Neither a group nor a user: the name is taken as an address.
      AppendAddress(name, &result);
    }
    *email_list = BstrFromUtf8(result).Detach();
    return S_OK;
  });
}
