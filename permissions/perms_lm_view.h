// ZARACPermsLMView: a group's rights in the operator's view, nineteen booleans and a runtime level
// from 1 to 999. Persisted as version 1 (a record of any other version counts as loaded with
// nothing read). Its boolean setters audit one pair of texts that names the right by its display
// name; its level setter checks the range itself and audits the old and the new level.
#pragma once

#include "idl/zar_ac_perms_lm_view.h"
#include "permissions/perms_family.h"

class PermsLMView final : public PermsSet<PermsLMView, IZARACPermsLMView> {
 public:
  // The rights in the order they are stored: EditAlarming before EditLogging, the level last.
  enum Right {
    kEditPanels,
    kEditScripts,
    kEditAlarming,
    kEditLogging,
    kEditPLCDrivers,
#define GATRIX_RUNTIME_ROW(Name) k##Name,
    GATRIX_RUNTIME_RIGHTS(GATRIX_RUNTIME_ROW)
#undef GATRIX_RUNTIME_ROW
    kRuntimeLevel,
    kRightCount
  };
  static constexpr bool kAggregatable = false;

  PermsLMView();

  static DispatchEntries<PermsLMView> DispatchMembers();

  // IZARACPermsLMView
  GATRIX_PERMS_BOOLEAN(EditPanels, kEditPanels)
  GATRIX_PERMS_BOOLEAN(EditScripts, kEditScripts)
  GATRIX_PERMS_BOOLEAN(EditLogging, kEditLogging)
  GATRIX_PERMS_BOOLEAN(EditAlarming, kEditAlarming)
  GATRIX_PERMS_BOOLEAN(EditPLCDrivers, kEditPLCDrivers)
  HRESULT get_RuntimeLevel(LONG* value) override { return GetLevel(kRuntimeLevel, value); }
  HRESULT put_RuntimeLevel(LONG value) override;
#define GATRIX_RUNTIME_ACCESSORS(Name) GATRIX_PERMS_BOOLEAN(Name, k##Name)
  GATRIX_RUNTIME_RIGHTS(GATRIX_RUNTIME_ACCESSORS)
#undef GATRIX_RUNTIME_ACCESSORS

 protected:
  bool ApproveChange(size_t row, LONG new_value, LONG old_value) override;
  void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
};
