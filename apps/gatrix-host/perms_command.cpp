// `perms USER AREA`: the product area's rights that the user holds through all the user's
// groups, as the manager's permission query answers them (every right while it is inactive),
// each right of the set's type information in order, hidden ones too.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/property_lines.h"
#include "apps/gatrix-host/result_text.h"
#include "host/inspector.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

int RunPermsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "perms";
  const std::optional<PermArea> area = FindPermArea(kName, args[1]);
  if (!area) return kExitUsage;
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    ComPtr<IZARGatrix> gatrix;
    if (FAILED(ComQuery(manager, &gatrix))) {
      std::fputs("gatrix-host: perms: the access-control manager answers no queries\n", stderr);
      return kExitFailed;
    }
    GUID iid = area->iid;
    ComPtr<IUnknown> set;
    const HRESULT hr =
        gatrix->GetPerms(BstrFromUtf8(args[0]).Get(), &iid, set.GetAddressOf());
    if (hr == E_NOINTERFACE) {
      std::puts("no permissions");
      return kExitDone;
    }
    ComPtr<IDispatch> dispatch;
    if (SUCCEEDED(hr) && set) ComQuery(set.Get(), &dispatch);
    if (FAILED(hr) || !dispatch) {
      std::fprintf(stderr, "gatrix-host: perms: the permission query failed: %s\n",
                   ResultText(FAILED(hr) ? hr : E_NOINTERFACE).c_str());
      return kExitFailed;
    }
    // The host's inspector reads the set as it reads any shown object, read-only.
    ComPtr<PropertyInspector> inspector;
    if (FAILED(PropertyInspector::CreateObject(&inspector)) ||
        FAILED(inspector->ShowObject(dispatch.Get(), nullptr, 1))) {
      std::fputs("gatrix-host: perms: the set's type information could not be read\n", stderr);
      return kExitFailed;
    }
    PrintPropertyLines(inspector->all_properties());
    inspector->Shutdown();
    return kExitDone;
  });
}
