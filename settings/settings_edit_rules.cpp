/*
 * Decides whether the security provider and automatic login are read-only, both through one test:
 * is the current user, named by the manager's private interface, an administrator name?
 */
#include "settings/settings_edit_rules.h"

#include "idl/zar_gatrix_priv.h"
#include "module/name_tests.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

namespace {

constexpr LONG kLoginStateReadOnly = 3;

bool CurrentUserIsBuiltInAdministrator(IZARGatrix* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  // A null manager, a failed query or a null interface all count as not administrator, which makes
  // both settings read-only.
  if (manager == nullptr || FAILED(ComQuery(manager, &priv)) || !priv) return false;
  Bstr user;
  if (FAILED(priv->GetCurrentUser(user.Out()))) return false;
  return !user.IsNull() && IsAdminUserName(user.Get());
}

}  // namespace

bool IsSecurityProviderReadOnly(IGdxConnect* login, IZARGatrix* manager, LONG win_nt) {
  if (login != nullptr) {
    LONG state = 0;
    Bstr user, server, alias;
    // If the login state cannot be read, the later tests alone decide.
    if (SUCCEEDED(login->GetLoginState(&state, user.Out(), server.Out(), alias.Out())) &&
        state == kLoginStateReadOnly) {
      return true;
    }
  }
  return win_nt == 0 || !CurrentUserIsBuiltInAdministrator(manager);
}

bool IsAutoLoginReadOnly(LONG security_provider, IZARGatrix* manager) {
  return security_provider == 0 || !CurrentUserIsBuiltInAdministrator(manager);
}
