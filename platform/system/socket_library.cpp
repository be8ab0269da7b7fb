/*
 * Counts socket-library starts and stops in process-wide atomics without any network work; a test
 * flag makes every start fail, and failed starts are not counted.
 */
#include "platform/system/socket_library.h"

#include <atomic>

namespace {

std::atomic<int> g_startups{0};
std::atomic<int> g_cleanups{0};
std::atomic<bool> g_startup_fails{false};

}  // namespace

bool SocketLibraryStartup() {
  if (g_startup_fails.load()) return false;
  ++g_startups;
  return true;
}

void SocketLibraryCleanup() { ++g_cleanups; }

SocketLibraryCounts GetSocketLibraryCounts() { return {g_startups.load(), g_cleanups.load()}; }

void ResetSocketLibraryForTesting(bool startup_fails) {
  g_startups = 0;
  g_cleanups = 0;
  g_startup_fails = startup_fails;
}
