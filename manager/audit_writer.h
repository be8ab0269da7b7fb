// The audit-trail writer every auditing class of the extension uses: it posts one entry to the
// host's audit log, and only while the host reports auditing as enabled. Failures are silent:
// callers go ahead with the change they audit whatever the writer answers.
#pragma once

#include <string_view>

#include "hostapi/gdx_audit.h"
#include "platform/com/unknown.h"

// `host` is any interface of the host's local service object; the title and source are ids of
// the language library's strings. S_OK also when auditing is off or no entry could be created;
// E_FAIL for a null host or a host without the audit interfaces; the failing look-up's result
// when the host has no manager extension or no audit settings.
HRESULT WriteAuditEntry(std::string_view message, IUnknown* host, int title_id, int source_id);

// The posting step alone, for a caller that posts whether or not auditing is enabled: an
// AuditRecord created in process (kind 0, the title, the message, the source) handed to `log`.
// The record names `object_name` as its object when one is given. S_OK also when no record
// could be created; E_FAIL for a null log.
HRESULT PostAuditRecord(IGdxAuditLog* log, std::string_view message, int title_id,
                        int source_id, std::string_view object_name = {});
