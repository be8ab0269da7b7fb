// `users`: the names of the data set's users in list order, the built-in administrator too, as
// the manager's user list answers them, in either mode.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/list_names.h"
#include "apps/gatrix-host/manager_session.h"
#include "idl/zar_ac_user_obj.h"

int RunUsersCommand(const HostOptions& options, const CommandArgs&) {
  return RunWithManager(options, [](IUnknown* manager, bool) {
    return PrintListNames<IZARACUserObj>(manager, "users", "user list",
                                         &IZARGatrix::GetUserList);
  });
}
