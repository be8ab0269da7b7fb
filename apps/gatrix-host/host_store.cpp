#include "apps/gatrix-host/host_store.h"

#include <unistd.h>

#include <cstdio>

std::string HostMachineName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return "localhost";
  return name;
}

bool OpenHostStore(const HostOptions& options, ComPtr<GdxLocal>* local, std::string* error) {
  if (!EnsureHomeFolder(options, error)) return false;
  GdxLocalOptions local_options;
  local_options.home = options.home;
  local_options.user = options.user;
  local_options.machine = HostMachineName();
  if (HRESULT hr = GdxLocal::Create(local_options, local); FAILED(hr)) {
    *error = "cannot create the login object: " + HresultText(hr);
    return false;
  }
  return true;
}

std::string HresultText(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}
