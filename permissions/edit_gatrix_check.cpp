/*
 * Decides whether the logged-in user may edit by asking the manager for that user's
 * IZARACPermsLMManager set and reading its EditGatrix right; ManagerOfConnection finds that
 * manager in the connection's extension list. The login name is read from the connection once and
 * then cached in the caller's BSTR, while the built-in administrator is asked for with a null name
 * on every call.
 */
#include "permissions/edit_gatrix_check.h"

#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "module/name_tests.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

bool LoginUserCanEditGatrix(BSTR* login_user_name, IGdxConnect* connection, IZARGatrix* manager) {
  bool administrator = false;
  if (*login_user_name == nullptr && connection != nullptr) {
    LONG state = 0;
    Bstr user, server, alias;
    connection->GetLoginState(&state, user.Out(), server.Out(), alias.Out());
    if (IsAdministratorName(user.Get())) {
      administrator = true;
    } else {
      *login_user_name = SysAllocStringLen(user.View().data(), user.Length());
    }
  }
  // With no remembered name and no connection to read one from, there is nobody to ask about.
  if (*login_user_name == nullptr && !administrator) return false;
  if (manager == nullptr) return false;
  // The manager knows the built-in administrator only without a name.
  ComPtr<IUnknown> perms;
  IID perm_type = IidOf<IZARACPermsLMManager>();
  if (FAILED(manager->GetPerms(administrator ? nullptr : *login_user_name, &perm_type,
                               perms.GetAddressOf()))) {
    return false;
  }
  ComPtr<IZARACPermsLMManager> rights;
  // A success that hands back no object counts as no right.
  if (!perms || FAILED(ComQuery(perms.Get(), &rights))) return false;
  VARIANT_BOOL edit = VARIANT_FALSE;
  if (FAILED(rights->get_EditGatrix(&edit))) return false;
  // Any non-zero VARIANT_BOOL counts as granted, not only VARIANT_TRUE.
  return edit != 0;
}

ComPtr<IZARGatrix> ManagerOfConnection(IUnknown* gardix) {
  ComPtr<IZARGatrix> manager;
  ComPtr<IGdxExtensions> extensions;
  // Without the extension list or the manager among its extensions, the answer is a null pointer.
  if (gardix == nullptr || FAILED(ComQuery(gardix, &extensions))) return manager;
  ComPtr<IUnknown> found;
  if (SUCCEEDED(extensions->FindGdxExtension(CLSID_ZARGatrix, found.GetAddressOf())) && found) {
    ComQuery(found.Get(), &manager);
  }
  return manager;
}
