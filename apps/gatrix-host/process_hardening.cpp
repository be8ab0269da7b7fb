#include "apps/gatrix-host/process_hardening.h"

#include <sys/prctl.h>
#include <sys/resource.h>

void HardenProcess() {
  // Not dumpable: no core file, and ptrace and /proc/<pid>/mem are left to privileged processes.
  // The core limit covers a system set to dump such processes all the same; the hard limit goes
  // too, so that nothing later in the process raises it again.
  prctl(PR_SET_DUMPABLE, 0);
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
}
