// ZARACPermsProject: a group's rights in projects: eight booleans and the level of project
// editing, which the property inspector offers as a drop-down list. Persisted as version 5;
// older records are upgraded, and the online rights are never taken from a record.
#pragma once

#include "idl/zar_ac_perms_project.h"
#include "permissions/level_choices.h"

class PermsProject final : public PermsLevelListSet<PermsProject, IZARACPermsProject> {
 public:
  // The rights in stream order; each version only appended to the list.
  enum Right {
    kEditVariables,
    kEditIO,
    kEditDocumentation,
    kOnlineDataChanges,
    kOnlineForces,
    kDownload,
    kEditTargets,
    kUpload,
    kEditProject,
    kRightCount
  };
  static constexpr bool kAggregatable = false;

  PermsProject();

  static DispatchEntries<PermsProject> DispatchMembers();

  // IZARACPermsProject
  GATRIX_PERMS_BOOLEAN(EditVariables, kEditVariables)
  GATRIX_PERMS_BOOLEAN(EditIO, kEditIO)
  GATRIX_PERMS_BOOLEAN(EditDocumentation, kEditDocumentation)
  GATRIX_PERMS_BOOLEAN(OnlineDataChanges, kOnlineDataChanges)
  GATRIX_PERMS_BOOLEAN(OnlineForces, kOnlineForces)
  GATRIX_PERMS_BOOLEAN(EditTargets, kEditTargets)
  GATRIX_PERMS_BOOLEAN(Download, kDownload)
  GATRIX_PERMS_BOOLEAN(Upload, kUpload)
  GATRIX_PERMS_LEVEL(EditProject, kEditProject)

 protected:
  bool ApproveChange(size_t row, LONG new_value, LONG old_value) override;
  void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
};
