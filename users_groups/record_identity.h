// What the user and group nodes ask of the records they hold: a record's GUID, whether a
// notification is about it, and the manager's groups and users as counted references.
#pragma once

#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_group_lookup.h"
#include "platform/com/com_ptr.h"

// The GUID of a user or group record, through its IZARGUIDIdentification.
HRESULT RecordGuid(IUnknown* record, GUID* guid);
// Whether `object` names the record; false for a null object or a record without identity.
bool IsRecordOf(IUnknown* record, const GUID* object);

// The most groups or users a node takes from the manager at once, for a menu or a look-up.
inline constexpr LONG kManagerListLimit = 1024;
// Up to kManagerListLimit of the manager's groups (users) in list order; none without a
// manager. A full array is no failure: the first records the manager handed out are used.
std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager);
std::vector<ComPtr<IZARACUserObj>> ManagerUsers(IZARGatrix* manager);

// Finds the manager's groups by GUID: through the manager's own index where it answers
// IZARGroupLookup, else in one copy of its list taken at the first question.
class ManagerGroupFinder {
 public:
  explicit ManagerGroupFinder(IZARGatrix* manager);
  // The first group with this GUID; null when there is none.
  ComPtr<IZARACGroupObj> Find(const GUID& guid);

 private:
  IZARGatrix* manager_;
  ComPtr<IZARGroupLookup> lookup_;
  bool listed_ = false;
  std::vector<ComPtr<IZARACGroupObj>> groups_;
};
