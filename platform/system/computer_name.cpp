/*
 * Reports this machine's names. The host name comes from a test function when one is installed,
 * otherwise from gethostname. It is cut at its first '.', and the computer name shortens it
 * further. The installed function is held by a shared_ptr, so a caller that copied it keeps it
 * alive while calling it outside the lock, even if it is reset meanwhile.
 */
#include "platform/system/computer_name.h"

#include <unistd.h>

#include <climits>
#include <memory>
#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_ptr<const std::function<std::string()>> g_host_name;

std::string SystemHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The array is zero-filled and only `size - 1` bytes are offered, so its last byte stays NUL
  // even when a truncated name comes back unterminated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

std::string GetHostName() {
  std::shared_ptr<const std::function<std::string()>> source;
  {
    std::lock_guard lock(g_mutex);
    source = g_host_name;
  }
  std::string name = source ? (*source)() : SystemHostName();
  // "build.example" becomes "build"; with no '.', find gives npos and the whole name is kept.
  return name.substr(0, name.find('.'));
}

std::string GetComputerName() {
  std::string name = GetHostName();
  if (name.size() > kMaxComputerNameLength) name.resize(kMaxComputerNameLength);
  return name;
}

void SetComputerNameForTesting(std::function<std::string()> host_name) {
  auto installed = std::make_shared<const std::function<std::string()>>(std::move(host_name));
  std::lock_guard lock(g_mutex);
  g_host_name = std::move(installed);
}

void ResetComputerNameForTesting() {
  std::lock_guard lock(g_mutex);
  g_host_name = nullptr;
}
