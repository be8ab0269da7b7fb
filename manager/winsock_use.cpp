#include "manager/winsock_use.h"

#include <mutex>

#include "manager/module_values.h"
#include "platform/system/socket_library.h"

namespace {

int g_users = 0;
bool g_started = false;

}  // namespace

bool WinsockStartup() {
  std::lock_guard lock(ModuleMutex());
  if (++g_users == 1 && SocketLibraryStartup()) g_started = true;
  return g_started;
}

void WinsockCleanup() {
  std::lock_guard lock(ModuleMutex());
  if (--g_users != 0) return;
  // A start that failed is not stopped: only a started library is cleaned up.
  if (g_started) SocketLibraryCleanup();
  g_started = false;
}
