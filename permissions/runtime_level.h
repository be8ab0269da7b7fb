// The runtime level of the operator-view sets: a number from 1 to 999, where 999 is the
// administrators' level.
#pragma once

#include "platform/com/types.h"

inline constexpr LONG kLowestRuntimeLevel = 1;
inline constexpr LONG kHighestRuntimeLevel = 999;
inline constexpr LONG kAdminRuntimeLevel = kHighestRuntimeLevel;

// A stored level of 0 was written before levels existed: the administrators' level in their
// group, the lowest elsewhere.
inline LONG UpgradedRuntimeLevel(LONG stored, bool admin_group) {
  if (stored != 0) return stored;
  return admin_group ? kAdminRuntimeLevel : kLowestRuntimeLevel;
}
