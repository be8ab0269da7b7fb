// `groups`: the names of the data set's groups in list order, as the manager's group list
// answers them, in either mode.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/list_names.h"
#include "apps/gatrix-host/manager_session.h"
#include "idl/zar_ac_group_obj.h"

int RunGroupsCommand(const HostOptions& options, const CommandArgs&) {
  return RunWithManager(options, [](IUnknown* manager, bool) {
    return PrintListNames<IZARACGroupObj>(manager, "groups", "group list",
                                          &IZARGatrix::GetGroupList);
  });
}
