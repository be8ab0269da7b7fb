#include "host/store_test_hooks.h"

#if defined(GATRIX_TEST_HOOKS)

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// One document is written at a time on the host's user-interface thread.
long g_kill_after = 0;
long g_writes = 0;

}  // namespace

void StartStreamWriteCountForTests() {
  // Read at each document, not once per process: a test forks children that set it afresh.
  const char* text = std::getenv(kKillAfterStreamWritesVariable);
  g_kill_after = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
  g_writes = 0;
}

void CountStreamWriteForTests() {
  if (g_kill_after > 0 && ++g_writes == g_kill_after) std::raise(SIGKILL);
}

#endif
