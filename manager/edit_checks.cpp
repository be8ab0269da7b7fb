#include "manager/edit_checks.h"

#include "module/name_tests.h"
#include "platform/automation/idispatch.h"
#include "platform/com/com_ptr.h"
#include "util/bstr_helpers.h"

namespace {

// The environment-manager permission set's interface. Its property is read through the
// dispatch part of that dual interface, which every permission set answers by name.
constexpr IID kPermsLMManagerIid = {
    0xC6A2A891, 0x8848, 0x11D1, {0xBD, 0x42, 0x00, 0x60, 0x08, 0x2A, 0xE1, 0xA0}};

bool ReadsEditGatrix(IUnknown* perms) {
  if (perms == nullptr) return false;
  ComPtr<IDispatch> set;
  if (perms->QueryInterface(kPermsLMManagerIid, set.ReleaseAndGetVoidAddress()) != S_OK || !set) {
    return false;
  }
  OLECHAR name[] = u"EditGatrix";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  if (set->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id) != S_OK) return false;
  DISPPARAMS no_arguments = {nullptr, nullptr, 0, 0};
  Variant value;
  if (set->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &no_arguments,
                  value.Get(), nullptr, nullptr) != S_OK) {
    return false;
  }
  if (value->vt != VT_BOOL) return false;
  return value->boolVal != VARIANT_FALSE;
}

bool UserHasEditGatrix(IZARGatrix* manager, BSTR user) {
  GUID perm_type = kPermsLMManagerIid;
  ComPtr<IUnknown> perms;
  if (manager->GetPerms(user, &perm_type, perms.GetAddressOf()) != S_OK) return false;
  return ReadsEditGatrix(perms.Get());
}

}  // namespace

bool CanEditCheckedOut(LONG check_out_state, IZARGatrix_Priv* manager_priv, IZARGatrix* manager) {
  if (check_out_state != 1 || manager_priv == nullptr || manager == nullptr) return false;
  Bstr user;
  manager_priv->GetCurrentUser(user.Out());
  if (user.IsNull()) return false;
  return UserHasEditGatrix(manager, user.Get());
}

bool CanEditGatrixFor(BSTR* remembered, IGdxConnect* login, IZARGatrix* manager) {
  if (remembered == nullptr || login == nullptr || manager == nullptr) return false;
  Bstr name;
  if (*remembered == nullptr || SysStringLen(*remembered) == 0) {
    LONG state = 0;
    Bstr server;
    Bstr alias;
    login->GetLoginState(&state, name.Out(), server.Out(), alias.Out());
    if (!IsAdministratorName(name.Get())) AssignBSTR(remembered, name.Get());
  } else {
    name = Bstr(std::u16string_view(*remembered, SysStringLen(*remembered)));
  }
  if (name.Length() == 0) return false;
  return UserHasEditGatrix(manager, name.Get());
}
