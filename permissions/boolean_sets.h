// What the permission sets whose rights are all booleans share: their Reset presets, which
// differ only in what the everyone group holds, and the dispatch entry of a boolean property.
#pragma once

#include <array>
#include <cstddef>

#include "permissions/perms_family.h"

template <size_t N>
struct BooleanPresets {
  static constexpr std::array<LONG, N> Filled(LONG value) {
    std::array<LONG, N> values{};
    values.fill(value);
    return values;
  }
  static constexpr std::array<LONG, N> kNone = Filled(VARIANT_FALSE);
  static constexpr std::array<LONG, N> kAll = Filled(VARIANT_TRUE);
  // The built-in administrator holds what the administrators group holds.
  static constexpr PermsPreset kEveryoneHoldsNone[] = {
      {ertDeleted, kNone}, {ertAdmin, kAll}, {ert_Admin, kAll}, {ertEveryone, kNone}};
  static constexpr PermsPreset kEveryoneHoldsAll[] = {
      {ertDeleted, kNone}, {ertAdmin, kAll}, {ert_Admin, kAll}, {ertEveryone, kAll}};
};

// The dispatch entry of the boolean property `Name` of the set `Set`.
#define GATRIX_PERMS_BOOLEAN_ENTRY(Set, id, Name)                                   \
  {                                                                                 \
    id, u## #Name, DispatchOf<Set>::Get<&Set::get_##Name>,                          \
        DispatchOf<Set>::Put<&Set::put_##Name>, nullptr, VT_BOOL                    \
  }
