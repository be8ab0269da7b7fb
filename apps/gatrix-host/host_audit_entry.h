// The audit records the host writes of its own doing (logins, a restore, an unlock): the host's
// title and text under the host's own source, posted through the login object's audit log,
// which adds time, user and machine.
#pragma once

#include <string>

#include "host/audit_log.h"

inline constexpr char kHostAuditSource[] = "Host";

AuditEntry HostAuditEntry(std::string title, std::string message);
