// The product areas for which a group carries a permission set: one row per area with the class
// of its set and the interface that permission queries ask for, and which areas are installed
// on this machine. The permissions list and the manager walk it in row order.
#pragma once

#include "idl/perm_areas.h"
#include "platform/com/guid.h"
#include "platform/com/types.h"

struct PermTypeEntry {
  // The set's name, and the registry subkey name that marks the area as installed.
  const char* display_name;
  CLSID clsid;
  IID iid;
  // 1 once the area is known to be installed; never goes back to 0 while the module is loaded.
  LONG installed;
};


int GetPermTypeCount();
// No range check: callers stay below GetPermTypeCount().
const PermTypeEntry& GetPermTypeEntry(int index);
// Marks each row whose display name is a subkey of kInstalledPermTypesKey (letter case aside).
void DetectInstalledPermTypes();
