// `perms USER AREA`: the product area's rights that the user holds through all the user's
// groups, as the manager's permission query answers them (every right while it is inactive),
// each right of the set's type information in order, hidden ones too. While the manager is
// active a name that is no user's is refused.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/known_user.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/perms_output.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

int RunPermsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "perms";
  const std::optional<PermArea> area = FindPermArea(kName, args[1]);
  if (!area) return kExitUsage;
  return RunWithManager(options, [&](IUnknown* manager, bool active) {
    ComPtr<IZARGatrix> gatrix;
    if (FAILED(ComQuery(manager, &gatrix))) {
      std::fputs("gatrix-host: perms: the access-control manager answers no queries\n", stderr);
      return kExitFailed;
    }
    // The inactive manager knows no users, and grants every right to any name.
    if (active && !IsKnownUser(manager, args[0])) return RefuseUnknownUser();
    GUID iid = area->iid;
    ComPtr<IUnknown> set;
    const HRESULT hr =
        gatrix->GetPerms(BstrFromUtf8(args[0]).Get(), &iid, set.GetAddressOf());
    return PrintPermissionQuery(kName, hr, set.Get());
  });
}
