#include "apps/gatrix-host/host_store.h"

#include <unistd.h>

#include "apps/gatrix-host/result_text.h"
#include "host/store_database.h"

std::string HostMachineName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

namespace {

// Rolls back, through a connection that may write, the change a killed command left in the
// store's journal, with the home's lock exclusive for that moment: a reader holds it shared.
void FinishInterruptedChange(const HostOptions& options, StoreDatabase& database) {
  HomeLock* lock = options.home_lock;
  const bool shared = lock != nullptr && lock->kind() == HomeLockKind::kShared;
  std::string ignored;
  if (shared && !lock->Change(HomeLockKind::kExclusive, &ignored)) return;
  // A failure is told by the read-only open that follows.
  database.FinishInterruptedChange();
  if (shared) lock->Change(HomeLockKind::kShared, &ignored);
}

}  // namespace

bool OpenHostStore(const HostOptions& options, StoreUse use, ComPtr<GdxLocal>* local,
                   std::string* error) {
  if (!EnsureHomeFolder(options, error)) return false;
  GdxLocalOptions local_options;
  local_options.home = options.home;
  local_options.user = options.user;
  local_options.machine = HostMachineName();
  local_options.read_only = use == StoreUse::kRead;
  if (HRESULT hr = GdxLocal::Create(local_options, local); FAILED(hr)) {
    *error = "cannot create the login object: " + ResultText(hr);
    return false;
  }
  // Opened here so that a file that is no usable store is named with its own reason; any other
  // failure (a store locked for a moment) is left to the command's first call, which reports it.
  StoreDatabase& database = (*local)->store().database();
  HRESULT hr = database.Open();
  if (FAILED(hr) && database.interrupted_change()) {
    FinishInterruptedChange(options, database);
    hr = database.Open();
  }
  if (FAILED(hr) && !database.open_error().empty()) {
    *error = database.open_error();
    (*local)->Shutdown();
    local->Reset();
    return false;
  }
  return true;
}
