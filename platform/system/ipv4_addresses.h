// This machine's IPv4 addresses, read from its network interfaces (never from a name service,
// which could wait on the network): those of interfaces that are up and not loopback, in the
// order the system lists them; the loopback ones only when there is nothing else. Tests set the
// addresses the whole process reports.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ifaddrs;

// Dotted-decimal addresses; nullopt when the interfaces cannot be read.
std::optional<std::vector<std::string>> GetIPv4Addresses();

// The choice above made from an interface list as getifaddrs gives it.
std::vector<std::string> IPv4AddressesOf(const ifaddrs* interfaces);

// Replaces the system's answer until ResetIPv4AddressesForTesting.
void SetIPv4AddressesForTesting(std::function<std::optional<std::vector<std::string>>()> source);
void ResetIPv4AddressesForTesting();
