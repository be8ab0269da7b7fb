/*
 * Reads the manager's status query once it has shut down to decide whether a command's exit code
 * must become a failure. ExitCodeAfterManager checks ManagerFoundDamage first, so damage is
 * reported instead of a failed save, never both. A manager without the status query leaves every
 * code as it was.
 */
#include "apps/gatrix-host/manager_status.h"

#include <cstdio>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix_host_status.h"
#include "platform/com/com_ptr.h"

bool ManagerFoundDamage(IUnknown* manager) {
  ComPtr<IZARGatrixHostStatus> status;
  // A null manager, a failed query or a null interface all answer false.
  if (manager == nullptr || FAILED(ComQuery(manager, &status)) || !status) return false;
  LONG found = 0;
  return SUCCEEDED(status->GetDamageFound(&found)) && found != 0;
}

int ExitCodeAfterManager(IUnknown* manager, int exit_code) {
  ComPtr<IZARGatrixHostStatus> status;
  if (manager == nullptr || FAILED(ComQuery(manager, &status)) || !status) return exit_code;
  // Only success turns into kExitFailed; a job that already failed, or exited for usage, keeps its
  // own code.
  const int failed = exit_code == kExitDone ? kExitFailed : exit_code;
  // Damaged data is never saved, so the damage is the whole story.
  if (ManagerFoundDamage(manager)) {
    std::fputs("gatrix-host: the access-control data is damaged: the output is incomplete and"
               " nothing was saved\n",
               stderr);
    return failed;
  }
  HRESULT saved = S_OK;
  // A failing GetLastSaveResult call is not itself treated as a failure; only a save result that
  // reports failure is.
  if (SUCCEEDED(status->GetLastSaveResult(&saved)) && FAILED(saved)) {
    std::fprintf(stderr, "gatrix-host: the change was not saved: %s\n", ResultText(saved).c_str());
    return failed;
  }
  return exit_code;
}
