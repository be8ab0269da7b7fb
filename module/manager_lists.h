// The manager's groups as the extension's own objects take them: one GetGroupList call whose
// entries become counted references, so that none filled is left unreleased.
#pragma once

#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"

// At most `max_count` groups in the manager's order; none when the call fails.
std::vector<ComPtr<IZARACGroupObj>> FetchManagerGroups(IZARGatrix* manager, LONG max_count);
