#include "apps/gatrix-host/host_store.h"

#include <unistd.h>

#include "apps/gatrix-host/result_text.h"

std::string HostMachineName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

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
  return true;
}
