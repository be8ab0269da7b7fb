// What a library part asks of the host and the manager: the manager and the library storage,
// found once through the host's framework, and the manager's groups looked up by GUID.
#pragma once

#include <vector>

#include "hostapi/gdx_storage.h"
#include "hostapi/host_framework.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"

// The most groups a part's group menus offer, the first ones of the manager's list: each menu's
// range of command ids has room for no more.
inline constexpr LONG kMaxPartGroups = 1024;

struct PartServices {
  ComPtr<IZARGatrix2> manager;
  ComPtr<IGdxLibraryStorage> library;

  // Looks both up through the login object of `framework` until both are known; true then.
  bool Ensure(IHostFramework* framework);
};

// The group whose identification matches `guid`, or null.
IZARACGroupObj* FindPartGroup(const std::vector<ComPtr<IZARACGroupObj>>& groups,
                              const GUID& guid);
