/*
 * Decides whether the manager's current user holds one of the manager's own rights. It gets that
 * user's permission set for the rights interface and reads one boolean getter on it through a
 * member-function pointer. The two public checks differ only in the getter they pass to MayDo,
 * which prints the refusal and answers false.
 */
#include "apps/gatrix-host/manager_rights.h"

#include <cstdio>
#include <string>

#include "apps/gatrix-host/record_text.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

namespace {

using Right = HRESULT (IZARACPermsLMManager::*)(VARIANT_BOOL*);

// Any failed query or call counts as a refusal, just as a false right does. When the first queries
// fail, `user` stays empty and the message names the login user.
bool MayDo(IUnknown* manager, Right right, const char* command, const char* what) {
  ComPtr<IZARGatrix> gatrix;
  ComPtr<IZARGatrix_Priv> priv;
  Bstr user;
  if (SUCCEEDED(ComQuery(manager, &gatrix)) && SUCCEEDED(ComQuery(manager, &priv))) {
    priv->GetCurrentUser(user.Out());
    GUID iid = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> set;
    ComPtr<IZARACPermsLMManager> rights;
    VARIANT_BOOL allowed = VARIANT_FALSE;
    // The set is asked for by the rights interface's IID, so it must then also answer that
    // interface.
    if (SUCCEEDED(gatrix->GetPerms(user.Get(), &iid, set.GetAddressOf())) &&
        SUCCEEDED(ComQuery(set.Get(), &rights)) &&
        SUCCEEDED((rights.Get()->*right)(&allowed)) && allowed != VARIANT_FALSE) {
      return true;
    }
  }
  // The manager names no current user for the built-in administrator.
  const std::string who =
      user.Length() == 0 ? "the login user" : EscapeField(Utf8FromBstr(user.Get()));
  std::fprintf(stderr, "gatrix-host: %s: %s may not %s\n", command, who.c_str(), what);
  return false;
}

}  // namespace

bool MayEditProjectList(IUnknown* manager, const char* command) {
  return MayDo(manager, &IZARACPermsLMManager::get_EditProjectList, command,
               "edit the project list");
}

bool MayEditAccessControl(IUnknown* manager, const char* command) {
  // Editing access control rests on the EditGatrix right.
  return MayDo(manager, &IZARACPermsLMManager::get_EditGatrix, command, "edit access control");
}
