/*
 * Exposes the platform library's own hidden ThisModule counts to other modules.
 */
#include "platform/com/module_counts.h"

ModuleCounts& PlatformModuleCounts() { return ThisModule(); }
