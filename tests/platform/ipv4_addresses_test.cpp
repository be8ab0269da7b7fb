/*
 * Tests IPv4AddressesOf over a hand-built getifaddrs list, and GetIPv4Addresses with its test
 * override. From the list it keeps up, non-loopback AF_INET entries in list order, and gives
 * loopback only when none of those remain. A test override supplies what GetIPv4Addresses returns,
 * nullopt included, until it is reset.
 */
#include "platform/system/ipv4_addresses.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <deque>

namespace {

// An interface list as getifaddrs gives it, linked in the order added.
class InterfaceList {
 public:
  // Entries point into addresses_, and each entry's ifa_next points at the one after it. Deques
  // keep those pointers valid because emplace_back on a deque never moves existing elements. The
  // new entry's ifa_next is value-initialized to null, which ends the list. Only the pointer to
  // name is stored, so the name must outlive the list.
  void Add(const char* name, int family, const char* address, unsigned flags) {
    sockaddr_in& in = addresses_.emplace_back();
    in.sin_family = static_cast<sa_family_t>(family);
    // The address is always parsed as IPv4, even for an AF_INET6 entry, so the family field alone
    // is what must exclude it.
    inet_pton(AF_INET, address, &in.sin_addr);
    ifaddrs& entry = entries_.emplace_back();
    entry.ifa_name = const_cast<char*>(name);
    entry.ifa_flags = flags;
    entry.ifa_addr = reinterpret_cast<sockaddr*>(&in);
    if (entries_.size() > 1) entries_[entries_.size() - 2].ifa_next = &entry;
  }
  const ifaddrs* head() const { return entries_.empty() ? nullptr : &entries_.front(); }

 private:
  std::deque<sockaddr_in> addresses_;
  std::deque<ifaddrs> entries_;
};

TEST(IPv4Addresses, UpOutsideInterfacesInOrderAndLoopbackOnlyWithoutThem) {
  InterfaceList list;
  list.Add("lo", AF_INET, "127.0.0.1", IFF_UP | IFF_LOOPBACK);
  list.Add("eth0", AF_INET, "10.0.0.7", IFF_UP);
  list.Add("eth1", AF_INET, "10.0.1.7", 0);  // down
  list.Add("eth0", AF_INET6, "0.0.0.0", IFF_UP);
  list.Add("wlan0", AF_INET, "192.168.1.20", IFF_UP | IFF_RUNNING);
  // eth1 is down, the AF_INET6 entry is skipped and lo is dropped because outside addresses exist.
  EXPECT_EQ(IPv4AddressesOf(list.head()), (std::vector<std::string>{"10.0.0.7", "192.168.1.20"}));

  InterfaceList only_loopback;
  only_loopback.Add("eth1", AF_INET, "10.0.1.7", 0);
  only_loopback.Add("lo", AF_INET, "127.0.0.1", IFF_UP | IFF_LOOPBACK);
  EXPECT_EQ(IPv4AddressesOf(only_loopback.head()), std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(IPv4AddressesOf(nullptr).empty());
}

TEST(IPv4Addresses, ATestSetsWhatTheProcessReports) {
  SetIPv4AddressesForTesting([] { return std::vector<std::string>{"10.1.2.3"}; });
  EXPECT_EQ(GetIPv4Addresses(), std::vector<std::string>{"10.1.2.3"});
  SetIPv4AddressesForTesting([] { return std::nullopt; });
  EXPECT_EQ(GetIPv4Addresses(), std::nullopt);
  ResetIPv4AddressesForTesting();
  // After the reset, the real interfaces are read. Their contents vary by machine, so each address
  // is only checked to be a valid dotted quad.
  const auto system = GetIPv4Addresses();
  ASSERT_TRUE(system.has_value());
  for (const std::string& address : *system) {
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
  }
}

}  // namespace
