// ZARACPermsOrlith: a group's rights in Orlith, twenty booleans for editing and running screens
// and scripts and a runtime level. Persisted as version 1 (a record of any other version counts
// as loaded with nothing read); every setter, the level's too, is checked and audited.
#pragma once

#include "idl/zar_ac_perms_orlith.h"
#include "permissions/perms_family.h"

class PermsOrlith final : public PermsSet<PermsOrlith, IZARACPermsOrlith> {
 public:
  // The rights in the order they are stored: the level comes last.
  enum Right {
    kAccessEditor,
    kWindowCreate,
    kWindowModify,
    kWindowDelete,
    kEditDatabase,
    kEditAppScripts,
#define GATRIX_RUNTIME_ROW(Name) k##Name,
    GATRIX_RUNTIME_RIGHTS(GATRIX_RUNTIME_ROW)
#undef GATRIX_RUNTIME_ROW
    kRuntimeLevel,
    kRightCount
  };
  static constexpr bool kAggregatable = false;

  PermsOrlith();

  static DispatchEntries<PermsOrlith> DispatchMembers();

  // IZARACPermsOrlith
  GATRIX_PERMS_BOOLEAN(AccessEditor, kAccessEditor)
  GATRIX_PERMS_BOOLEAN(WindowCreate, kWindowCreate)
  GATRIX_PERMS_BOOLEAN(WindowModify, kWindowModify)
  GATRIX_PERMS_BOOLEAN(WindowDelete, kWindowDelete)
  GATRIX_PERMS_BOOLEAN(EditDatabase, kEditDatabase)
  GATRIX_PERMS_BOOLEAN(EditAppScripts, kEditAppScripts)
  GATRIX_PERMS_LEVEL(RuntimeLevel, kRuntimeLevel)
#define GATRIX_RUNTIME_ACCESSORS(Name) GATRIX_PERMS_BOOLEAN(Name, k##Name)
  GATRIX_RUNTIME_RIGHTS(GATRIX_RUNTIME_ACCESSORS)
#undef GATRIX_RUNTIME_ACCESSORS

 protected:
  void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
};
