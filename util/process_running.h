// Whether a program is running: any process whose executable (its /proc/<pid>/exe link) has the
// given base name, or the given full path when a folder is named.
#pragma once

#include <string>

#include "platform/com/types.h"

// Sets *running and answers 0. Both texts are compared after NormalizeSeparators without flags,
// exactly (case counts): with an empty folder the executable against the base name of each
// process's executable, else "<folder>\<executable>" against its whole path. Processes whose
// executable cannot be read are skipped. ERROR_INVALID_PARAMETER without `running` or with an
// empty executable; the Win32 code when the process table cannot be read. Null texts are empty.
DWORD IsProcessRunning(const char* executable, const char* folder, BOOL* running);

// Reads the process table below `root` instead of /proc; an empty root restores /proc.
void SetProcessTableForTesting(std::string root);
