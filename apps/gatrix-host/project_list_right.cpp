/*
 * Asks the manager, through its private interface, for the current user. It then asks the manager
 * for that user's IZARACPermsLMManager set and reads EditProjectList from it. Any failed query or
 * call along the way counts the same as a false answer.
 */
#include "apps/gatrix-host/project_list_right.h"

#include <cstdio>

#include "apps/gatrix-host/record_text.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

bool MayEditProjectList(IUnknown* manager, const char* command) {
  ComPtr<IZARGatrix> gatrix;
  ComPtr<IZARGatrix_Priv> priv;
  Bstr user;
  if (SUCCEEDED(ComQuery(manager, &gatrix)) && SUCCEEDED(ComQuery(manager, &priv))) {
    priv->GetCurrentUser(user.Out());
    GUID iid = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> set;
    ComPtr<IZARACPermsLMManager> rights;
    VARIANT_BOOL allowed = VARIANT_FALSE;
    // The user name read above is passed on as is, because GetCurrentUser's result is not checked.
    if (SUCCEEDED(gatrix->GetPerms(user.Get(), &iid, set.GetAddressOf())) &&
        SUCCEEDED(ComQuery(set.Get(), &rights)) &&
        SUCCEEDED(rights->get_EditProjectList(&allowed)) && allowed != VARIANT_FALSE) {
      return true;
    }
  }
  // Reached on every failing step, including the ones before the user name was read.
  std::fprintf(stderr, "gatrix-host: %s: %s may not edit the project list\n", command,
               EscapeField(Utf8FromBstr(user.Get())).c_str());
  return false;
}
