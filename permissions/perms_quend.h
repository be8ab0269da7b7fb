// ZARACPermsQuend: a group's ten rights in Quend. One stored version; a record of any other
// version counts as loaded without being read. A new set grants everything.
#pragma once

#include "idl/zar_ac_perms_quend.h"
#include "permissions/perms_family.h"

class PermsQuend final : public PermsSet<PermsQuend, IZARACPermsQuend> {
 public:
  // The rights in the order they are stored, which is also their dispatch order.
  enum Right {
    kOnlineChanges,
    kOnlineDataChanges,
    kOnlineForces,
    kLogicChanges,
    kDocChanges,
    kIOChanges,
    kVariableChanges,
    kReadFromController,
    kWriteToController,
    kStartStopController,
    kRightCount
  };
  static constexpr bool kAggregatable = false;

  PermsQuend();

  static DispatchEntries<PermsQuend> DispatchMembers();

  // IZARACPermsQuend
  GATRIX_PERMS_BOOLEAN(OnlineChanges, kOnlineChanges)
  GATRIX_PERMS_BOOLEAN(OnlineDataChanges, kOnlineDataChanges)
  GATRIX_PERMS_BOOLEAN(OnlineForces, kOnlineForces)
  GATRIX_PERMS_BOOLEAN(LogicChanges, kLogicChanges)
  GATRIX_PERMS_BOOLEAN(DocChanges, kDocChanges)
  GATRIX_PERMS_BOOLEAN(IOChanges, kIOChanges)
  GATRIX_PERMS_BOOLEAN(VariableChanges, kVariableChanges)
  GATRIX_PERMS_BOOLEAN(ReadFromController, kReadFromController)
  GATRIX_PERMS_BOOLEAN(WriteToController, kWriteToController)
  GATRIX_PERMS_BOOLEAN(StartStopController, kStartStopController)
};
