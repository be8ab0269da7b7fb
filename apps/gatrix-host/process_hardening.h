// The host holds clear passwords in memory (records keep them, and every password it reads), so
// the process keeps them from other eyes before it does anything else.
#pragma once

// No core file is written, whatever the limit the host was started with, and no process of the
// same user may attach to it or read its memory.
void HardenProcess();
