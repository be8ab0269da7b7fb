/*
 * Lists this machine's IPv4 addresses. A test source, when installed, replaces the system answer;
 * it is held by a shared_ptr, copied under the mutex and called outside it. The system answer
 * comes from getifaddrs, with the list freed once IPv4AddressesOf has turned it into text.
 */
#include "platform/system/ipv4_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <mutex>

namespace {

using Source = std::function<std::optional<std::vector<std::string>>()>;

std::mutex g_mutex;
std::shared_ptr<const Source> g_source;

std::optional<std::vector<std::string>> SystemAddresses() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return std::nullopt;
  std::vector<std::string> addresses = IPv4AddressesOf(interfaces);
  freeifaddrs(interfaces);
  return addresses;
}

}  // namespace

std::vector<std::string> IPv4AddressesOf(const ifaddrs* interfaces) {
  std::vector<std::string> outside;
  std::vector<std::string> loopback;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    // Entries without an address, or with another family such as IPv6, are skipped, so the cast
    // below only ever sees sockaddr_in.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr) continue;
    ((entry->ifa_flags & IFF_LOOPBACK) != 0 ? loopback : outside).emplace_back(text);
  }
  return outside.empty() ? loopback : outside;
}

std::optional<std::vector<std::string>> GetIPv4Addresses() {
  std::shared_ptr<const Source> source;
  {
    std::lock_guard lock(g_mutex);
    source = g_source;
  }
  // A source that fails can return nullopt just as the system call can.
  return source ? (*source)() : SystemAddresses();
}

void SetIPv4AddressesForTesting(Source source) {
  auto installed = std::make_shared<const Source>(std::move(source));
  std::lock_guard lock(g_mutex);
  g_source = std::move(installed);
}

void ResetIPv4AddressesForTesting() {
  std::lock_guard lock(g_mutex);
  g_source = nullptr;
}
