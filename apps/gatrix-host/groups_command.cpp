// `groups`: the names of the data set's groups in list order, as the manager's group list
// answers them, in either mode.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_list_results.h"
#include "platform/com/com_ptr.h"

int RunGroupsCommand(const HostOptions& options, const std::vector<std::string>&) {
  return RunWithManager(options, [](IUnknown* manager, bool) {
    ComPtr<IZARGatrix> gatrix;
    if (FAILED(ComQuery(manager, &gatrix))) {
      std::fputs("gatrix-host: groups: the access-control manager answers no queries\n", stderr);
      return kExitFailed;
    }
    LONG count = 0;
    IZARACGroupObj* none = nullptr;  // lMaxSize 0: nothing is written, only the count
    HRESULT hr = gatrix->GetGroupList(0, &count, &none);
    std::vector<IZARACGroupObj*> groups;
    if (hr == ZAR_E_ARRAY_FULL && count > 0) {
      groups.assign(static_cast<size_t>(count), nullptr);
      hr = gatrix->GetGroupList(count, &count, groups.data());
    }
    // Each element carries a reference the list handed over.
    std::vector<ComPtr<IZARACGroupObj>> held;
    for (IZARACGroupObj* group : groups) held.emplace_back().Attach(group);
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: groups: the group list could not be read: %s\n",
                   ResultText(hr).c_str());
      return kExitFailed;
    }
    for (const ComPtr<IZARACGroupObj>& group : held) {
      if (!group) continue;
      Bstr name;
      group->get_Name(name.Out());
      std::printf("%s\n", EscapeField(name.View()).c_str());
    }
    return kExitDone;
  });
}
