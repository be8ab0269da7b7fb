// What the user and group nodes ask of the records they hold: a record's GUID, and whether a
// notification is about it.
#pragma once

#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_group_lookup.h"
#include "platform/com/com_ptr.h"

// The GUID of a user or group record, through its IZARGUIDIdentification.
HRESULT RecordGuid(IUnknown* record, GUID* guid);
// Whether `object` names the record; false for a null object or a record without identity.
bool IsRecordOf(IUnknown* record, const GUID* object);

// Finds the manager's groups by GUID: through the manager's own index where it answers
// IZARGroupLookup, else in one copy of its whole list taken at the first question.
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
