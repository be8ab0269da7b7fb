// The manager's groups and users as the extension's own objects take them: the whole list in
// the manager's order, each record a counted reference, so that none filled is left unreleased.
#pragma once

#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"

// Every group of the manager; the list query's failure, with `*groups` empty.
HRESULT ReadManagerGroups(IZARGatrix* manager, std::vector<ComPtr<IZARACGroupObj>>* groups);
// Every group (user) of the manager; none without a manager or when the list cannot be read.
std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager);
std::vector<ComPtr<IZARACUserObj>> ManagerUsers(IZARGatrix* manager);
