/*
 * Decides whether a user may edit the data set by reading EditGatrix from his environment-manager
 * permission set, either for the current user of a checked-out data set or for a remembered login
 * name.
 */
#include "manager/edit_checks.h"

#include "idl/zar_ac_perms_lm_manager.h"
#include "module/name_tests.h"
#include "platform/com/com_ptr.h"
#include "util/bstr_helpers.h"

namespace {

bool ReadsEditGatrix(IUnknown* perms) {
  ComPtr<IZARACPermsLMManager> rights;
  if (perms == nullptr || FAILED(ComQuery(perms, &rights))) return false;
  VARIANT_BOOL edit = VARIANT_FALSE;
  if (FAILED(rights->get_EditGatrix(&edit))) return false;
  return edit != VARIANT_FALSE;
}

bool UserHasEditGatrix(IZARGatrix* manager, BSTR user) {
  GUID perm_type = IidOf<IZARACPermsLMManager>();
  ComPtr<IUnknown> perms;
  // Only S_OK counts; S_FALSE or an error here answers false, as does a failed query or read in
  // ReadsEditGatrix.
  if (manager->GetPerms(user, &perm_type, perms.GetAddressOf()) != S_OK) return false;
  return ReadsEditGatrix(perms.Get());
}

}  // namespace

bool CanEditCheckedOut(LONG check_out_state, IZARGatrix_Priv* manager_priv, IZARGatrix* manager) {
  if (check_out_state != 1 || manager_priv == nullptr || manager == nullptr) return false;
  Bstr user;
  // The result of GetCurrentUser is not checked; a null name left behind answers false.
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
    // The login name is checked even when it is the administrator's and so is not remembered.
    if (!IsAdministratorName(name.Get())) AssignBSTR(remembered, name.Get());
  } else {
    name = Bstr(std::u16string_view(*remembered, SysStringLen(*remembered)));
  }
  if (name.Length() == 0) return false;
  return UserHasEditGatrix(manager, name.Get());
}
