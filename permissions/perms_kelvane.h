// ZARACPermsKelvane: a group's four rights in the Kelvane. One stored version; a record of any
// other version counts as loaded without being read. Unlike the other sets, a change through a
// setter marks the set as needing to be saved. Another component may aggregate it.
#pragma once

#include "idl/zar_ac_perms_kelvane.h"
#include "permissions/perms_family.h"

class PermsKelvane final : public PermsSet<PermsKelvane, IZARACPermsKelvane> {
 public:
  // The rights in the order they are stored, which is also their dispatch order.
  enum Right { kCheckInOut, kOverrideCheckout, kEditGroupList, kDeleteDrawer, kRightCount };
  static constexpr bool kAggregatable = true;

  PermsKelvane();

  static DispatchEntries<PermsKelvane> DispatchMembers();

  // IZARACPermsKelvane
  GATRIX_PERMS_BOOLEAN(CheckInOut, kCheckInOut)
  GATRIX_PERMS_BOOLEAN(OverrideCheckout, kOverrideCheckout)
  GATRIX_PERMS_BOOLEAN(EditGroupList, kEditGroupList)
  GATRIX_PERMS_BOOLEAN(DeleteDrawer, kDeleteDrawer)
};
