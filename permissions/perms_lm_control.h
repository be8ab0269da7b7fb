// ZARACPermsLMControl: a group's rights on the controller: three booleans and the level of
// online changes, which the property inspector offers as a drop-down list. Persisted as version
// 3 (older versions are read and upgraded).
#pragma once

#include "idl/zar_ac_perms_lm_control.h"
#include "permissions/level_choices.h"

class PermsLMControl final : public PermsLevelListSet<PermsLMControl, IZARACPermsLMControl> {
 public:
  // The stored fields in stream order. The legacy flag of old writers is kept and written back
  // but belongs to no property; version 1 stored one more field before StartStopController.
  enum Right {
    kLegacyOnlineChanges,
    kLogicChanges,
    kReadFromController,
    kDiscarded,
    kStartStopController,
    kOnlineChanges,
    kRightCount
  };
  static constexpr bool kAggregatable = false;

  PermsLMControl();

  static DispatchEntries<PermsLMControl> DispatchMembers();

  // IZARACPermsLMControl
  HRESULT get_OnlineChanges(LONG* value) override { return GetLevel(kOnlineChanges, value); }
  HRESULT put_OnlineChanges(LONG value) override;
  GATRIX_PERMS_BOOLEAN(LogicChanges, kLogicChanges)
  GATRIX_PERMS_BOOLEAN(ReadFromController, kReadFromController)
  GATRIX_PERMS_BOOLEAN(StartStopController, kStartStopController)

 protected:
  void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
};
