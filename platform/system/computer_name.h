// This machine's names: the host name up to its first '.', and the computer name, which is that
// host name cut to at most 15 characters. Tests (and hosts that stand for another machine) may
// set the host name the whole process reports, every loaded module included; both names follow.
#pragma once

#include <functional>
#include <string>

inline constexpr size_t kMaxComputerNameLength = 15;

// Empty when the system gives no host name.
std::string GetHostName();
std::string GetComputerName();

// Replaces the system's host name (still cut as above) until ResetComputerNameForTesting.
void SetComputerNameForTesting(std::function<std::string()> host_name);
void ResetComputerNameForTesting();
