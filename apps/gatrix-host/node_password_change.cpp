/*
 * Runs a user node's change-password command without the node's own handler. ChangeNodePassword
 * first asks the navigator whether the node enables the command. Only then does CallChangePassword
 * pass ChangePassword2 the user identity the node would pass, while a ChangePasswordAnswer,
 * installed as presenter, fills the dialog. The call's HRESULT and the answer's problem text are
 * returned together. KeepsOwnUserList and MayChangeOtherPasswords read the manager's security
 * provider and the current user's ChangeAllPasswords right.
 */
#include "apps/gatrix-host/node_password_change.h"

#include "host/framework.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

namespace {

constexpr LONG kCommandChangePassword = 49200;
// Boxes only: the node offers no choice of user and lets the manager decide who acts.
constexpr LONG kChangePasswordFlags = 4;

// Answers a null window when there is no framework or main window; the result is only passed as
// the dialog's parent.
HWND MainWindow() {
  HWND window = nullptr;
  Framework* framework = CurrentFramework();
  if (framework != nullptr && framework->main_window() != nullptr) {
    framework->main_window()->GetHwnd(&window);
  }
  return window;
}

// The manager's change-password call with the node's arguments, the dialog answered by `values`.
HRESULT CallChangePassword(FrameworkView& view, LONG user_node,
                           const ChangePasswordAnswer::Values& values, std::string* problem) {
  ComPtr<IUnknown> object;
  ComPtr<IZARACUser_Priv> node;
  ComPtr<IZARGatrix6> manager;
  if (HRESULT hr = view.navigator.GetNode(view.tab, user_node, object.GetAddressOf());
      FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = ComQuery(object.Get(), &node); FAILED(hr)) return hr;
  if (HRESULT hr = ComQuery(view.manager, &manager); FAILED(hr)) return hr;
  // The own list knows its users by name; a Windows account by its login and authority.
  Bstr user;
  Bstr domain;
  // The identity passed depends on the provider: the node's name for the manager's own list, or
  // its login name and authority for Windows accounts.
  if (KeepsOwnUserList(view.manager)) {
    node->GetName(user.Out());
  } else {
    node->GetSecureLoginName(user.Out());
    node->GetSecureAuthority(domain.Out());
  }
  ChangePasswordAnswer answer(values);
  HRESULT hr = S_FALSE;
  {
    // The scope limits the answer's presenter to this one call. The problem is read only after the
    // scope has closed.
    PresenterScope scope(answer);
    hr = manager->ChangePassword2(user.Get(), domain.Get(), kChangePasswordFlags, MainWindow());
  }
  *problem = answer.problem();
  return hr;
}

}  // namespace

bool KeepsOwnUserList(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  // The default stays own user list when the private interface is missing or the call does not set
  // a type.
  int auth_type = kAuthTypeOwnUserList;
  if (SUCCEEDED(ComQuery(manager, &priv))) priv->GetSecurityProvider2(&auth_type);
  return auth_type == kAuthTypeOwnUserList;
}

bool MayChangeOtherPasswords(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  ComPtr<IZARGatrix> gatrix;
  if (FAILED(ComQuery(manager, &priv)) || FAILED(ComQuery(manager, &gatrix))) return false;
  Bstr current;
  priv->GetCurrentUser(current.Out());
  GUID perm_type = IidOf<IZARACPermsLMManager>();
  ComPtr<IUnknown> perms;
  ComPtr<IZARACPermsLMManager> rights;
  // Only S_OK from GetPerms counts. Any other result, or a perms object without the rights
  // interface, means the right is not held.
  if (gatrix->GetPerms(current.Get(), &perm_type, perms.GetAddressOf()) != S_OK ||
      FAILED(ComQuery(perms.Get(), &rights))) {
    return false;
  }
  VARIANT_BOOL granted = VARIANT_FALSE;
  return SUCCEEDED(rights->get_ChangeAllPasswords(&granted)) && granted != VARIANT_FALSE;
}

NodePasswordChange ChangeNodePassword(FrameworkView& view, LONG user_node,
                                      const ChangePasswordAnswer::Values& values) {
  NodePasswordChange change;
  bool checked = false;
  // A failed query is treated as a disabled command.
  if (FAILED(view.navigator.QueryCommand(user_node, kCommandChangePassword, &change.enabled,
                                         &checked))) {
    change.enabled = false;
  }
  // The result stays S_FALSE and the problem stays empty when the command is disabled.
  if (change.enabled) change.result = CallChangePassword(view, user_node, values, &change.problem);
  return change;
}
