// What the user and group nodes ask of the records they hold: a record's GUID, whether a
// notification is about it, and the manager's groups as counted references.
#pragma once

#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"

// The GUID of a user or group record, through its IZARGUIDIdentification.
HRESULT RecordGuid(IUnknown* record, GUID* guid);
// Whether `object` names the record; false for a null object or a record without identity.
bool IsRecordOf(IUnknown* record, const GUID* object);

// The most groups a node takes from the manager at once, for a menu or a look-up by GUID.
inline constexpr LONG kManagerGroupLimit = 1024;
// Up to kManagerGroupLimit of the manager's groups in list order; none without a manager. A
// full array is no failure: the first groups are used.
std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager);
