/*
 * Builds an AuditEntry from the given title and message under the host's own source.
 */
#include "apps/gatrix-host/host_audit_entry.h"

#include <utility>

AuditEntry HostAuditEntry(std::string title, std::string message) {
  AuditEntry entry;
  entry.title = std::move(title);
  entry.message = std::move(message);
  entry.source = kHostAuditSource;
  return entry;
}
