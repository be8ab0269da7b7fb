// How nodes tell which user or group record an identity belongs to: records are matched by GUID
// (IZARGUIDIdentification), never by name, since a name may change or be shared for a moment.
#pragma once

#include "platform/com/unknown.h"

// The record's GUID; E_NOINTERFACE for an object that is no record (a null one included).
HRESULT RecordGuid(IUnknown* record, GUID* guid);
// Whether the record's GUID is `guid`; false for a null GUID or an object that is no record.
bool RecordHasGuid(IUnknown* record, const GUID* guid);
