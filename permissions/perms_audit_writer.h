// Posts one audit entry about a permission change to the host's audit trail, when the host has
// auditing on. Used by the permission sets for every change they allow.
#pragma once

#include <string_view>

#include "platform/com/unknown.h"

// `host` is any interface of the host's local service object. Answers E_FAIL for a null host or
// a host without the audit interfaces, the failing lookup's result when the host has no audit
// settings, and S_OK otherwise (also when auditing is off or no record could be made). Title
// and source are the strings `title_id` and `source_id`.
HRESULT WritePermissionAuditEntry(std::string_view message, IUnknown* host, int title_id,
                                  int source_id);
