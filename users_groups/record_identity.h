// What the user and group nodes ask of the records they hold: a record's GUID, and whether a
// notification is about it.
#pragma once

#include "platform/com/com_ptr.h"

// The GUID of a user or group record, through its IZARGUIDIdentification.
HRESULT RecordGuid(IUnknown* record, GUID* guid);
// Whether `object` names the record; false for a null object or a record without identity.
bool IsRecordOf(IUnknown* record, const GUID* object);
