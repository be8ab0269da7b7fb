// `unlock USER`: ends the login lock of USER (and its count of failed logins) before its time,
// for a logged-in user who may edit access control; the end and the audit record of it are
// committed together.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_audit_entry.h"
#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/manager_rights.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/result_text.h"
#include "host/login_failures.h"

namespace {

constexpr char kName[] = "unlock";

HRESULT EndLock(GdxLocal& local, const std::string& name, bool audit) {
  StoreDatabase& database = local.store().database();
  if (HRESULT hr = database.Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(database);
  if (FAILED(transaction.result())) return transaction.result();
  if (HRESULT hr = LoginFailures(database, LoginLockOutMinutes()).Clear(name); FAILED(hr)) {
    return hr;
  }
  if (audit) {
    if (HRESULT hr = local.audit_log().Post(
            HostAuditEntry("Unlock", "The login lock of " + name + " was ended"));
        FAILED(hr)) {
      return hr;
    }
  }
  return transaction.Commit();
}

}  // namespace

int RunUnlockCommand(const HostOptions& options, const CommandArgs& args) {
  const std::string& name = args.at(0);
  if (name.empty()) {
    std::fprintf(stderr, "gatrix-host: %s: USER may not be empty\n", kName);
    return kExitUsage;
  }
  if (!LogsIn(options)) return RefuseWithoutLogin(kName);
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    if (!MayEditAccessControl(manager, kName)) return kExitFailed;
    ComPtr<GdxLocal> local;
    if (!OpenStoreAsLoggedIn(options, StoreUse::kWrite, &local)) return kExitFailed;
    const HRESULT hr = EndLock(*local.Get(), name, HostAuditEnabled());
    local->Shutdown();
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: the lock was not ended: %s\n", kName,
                   ResultText(hr).c_str());
      return kExitFailed;
    }
    return kExitDone;
  });
}
