// The permission set that allows everything, which the manager hands out while nobody is logged
// in: the first product area, in the permission-type table's order, whose set answers the asked
// interface, reset to the administrators' rights. It belongs to no group, so it records no
// audit entry and asks nobody's permission.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/unknown.h"

// S_OK with the set in `*perms` (the caller's one reference); E_NOINTERFACE when no area's set
// answers `perm_type`.
HRESULT AllRightsPermissionSet(const GUID* perm_type, IUnknown** perms);
