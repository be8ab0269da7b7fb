#include "apps/gatrix-host/known_user.h"

#include <cstdio>

#include "apps/gatrix-host/command.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/text/ascii_case.h"

bool IsKnownUser(IUnknown* manager, const std::string& name) {
  if (EqualsIgnoringAsciiCase(name, kBuiltInAdministrator)) return true;
  ComPtr<IZARGatrix_Priv> priv;
  ComPtr<IZARACUserObj> user;
  return SUCCEEDED(ComQuery(manager, &priv)) &&
         SUCCEEDED(priv->GetZARUserObj(BstrFromUtf8(name).Get(), user.GetAddressOf())) && user;
}

int RefuseUnknownUser() {
  std::fputs("gatrix-host: no such user\n", stderr);
  return kExitFailed;
}
