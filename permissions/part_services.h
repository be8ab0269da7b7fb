// What a library part asks of the host and the manager: the manager and the library storage,
// found once through the host's framework, and the manager's groups looked up by GUID.
#pragma once

#include <vector>

#include "hostapi/gdx_storage.h"
#include "hostapi/host_framework.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"

// The most groups a part takes from the manager, and so the most entries of its group menus.
inline constexpr LONG kMaxPartGroups = 1024;

struct PartServices {
  ComPtr<IZARGatrix2> manager;
  ComPtr<IGdxLibraryStorage> library;

  // Looks both up through the login object of `framework` until both are known; true then.
  bool Ensure(IHostFramework* framework);
};

// The manager's groups in its order; none when the list cannot be had.
std::vector<ComPtr<IZARACGroupObj>> FetchPartGroups(IZARGatrix* manager);

// The group whose identification matches `guid`, or null.
IZARACGroupObj* FindPartGroup(const std::vector<ComPtr<IZARACGroupObj>>& groups,
                              const GUID& guid);
