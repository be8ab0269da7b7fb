// gatrix-host audit: the audit log in posting order, one record per line, fields separated by
// a tab: local time, user, title, message, source. Fields are escaped so that a record stays on
// one line and reads back without doubt: backslash, tab, line feed and carriage return.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "platform/automation/date.h"

namespace {

std::string Escaped(const std::optional<std::string>& field) {
  std::string out;
  if (!field) return out;
  for (char c : *field) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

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

int RunAuditCommand(const HostOptions& options, const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fputs("gatrix-host: audit takes no arguments\n", stderr);
    return 2;
  }
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return 1;
  }
  std::vector<AuditEntry> entries;
  const HRESULT hr = local->audit_log().ReadAll(&entries);
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot read the audit log: %s\n", HresultText(hr).c_str());
    return 1;
  }
  for (const AuditEntry& entry : entries) {
    const std::string line = LocalTimeText(entry.posted) + '\t' + Escaped(entry.login_user) +
                             '\t' + Escaped(entry.title) + '\t' + Escaped(entry.message) + '\t' +
                             Escaped(entry.source) + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
