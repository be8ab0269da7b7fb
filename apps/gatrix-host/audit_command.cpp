// gatrix-host audit: the audit log in posting order, one record per line, fields separated by
// a tab: local time, user, title, message, source. Only reads, so the store is opened read-only.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/date.h"

namespace {

// The store keeps the host's local time of the posting as a DATE.
std::string LocalTimeText(DATE posted) {
  SYSTEMTIME time = {};
  if (!VariantTimeToSystemTime(posted, &time)) return "0000-00-00 00:00:00";
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

}  // namespace

int RunAuditCommand(const HostOptions& options, const CommandArgs&) {
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, StoreUse::kRead, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  std::vector<AuditEntry> entries;
  const HRESULT hr = local->audit_log().ReadAll(&entries);
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot read the audit log: %s\n", ResultText(hr).c_str());
    return kExitFailed;
  }
  for (const AuditEntry& entry : entries) {
    const std::string posted = LocalTimeText(entry.posted);
    const std::string line =
        RecordLine({posted, entry.login_user, entry.title.value_or(""),
                    entry.message.value_or(""), entry.source.value_or("")});
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}
