// What the manager tells the host once it is shut down: a command during which it met damaged
// data, or whose change it could not save, fails after its output whatever the job answered.
// The host learns both from the manager's own status query, never from the text of a box.
#pragma once

#include "platform/com/unknown.h"

// Whether the manager marked the data set bad at any time since it started; false for a
// manager without the status query.
bool ManagerFoundDamage(IUnknown* manager);

// `exit_code`, unless the manager met damaged data or its last save failed: then a message on
// stderr says so (damage before a lost save) and a job that succeeded exits 1; a job's own
// failure keeps its code.
int ExitCodeAfterManager(IUnknown* manager, int exit_code);
