/*
 * Describes the project permission set as data for PermsLevelListSet. It has eight boolean rights
 * and an editing level chosen from three listed values, plus presets and a family of record
 * version 5 that also reads older records. ApproveChange audits level changes by their texts.
 * AfterLoad fills in what older records lack and clears three rights on every load.
 */
#include "permissions/perms_project.h"

#include "idl/gatrix_classes.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsProject;
using S = PermsProject;

// The level's dispid, shared by its rights row, the dispatch table and the base constructor.
constexpr DISPID kEditProjectId = 80;
constexpr LONG kFullEditing = 99;
// Records before this version hold no editing level.
constexpr uint32_t kLevelVersion = 5;

// The rows are in stream order, which differs from dispid order: EditTargets, with dispid 5, is
// seventh. Each row's second argument reads as the first record version that holds it, as
// kLevelVersion does for the level: Download from 2, EditTargets from 3, Upload from 4.
constexpr PermsRight<I> kRights[S::kRightCount] = {
    BooleanRight(10, 1, IDS_PRJ_EDIT_VARIABLES_CLEARED, IDS_PRJ_EDIT_VARIABLES_SET,
                 IDS_PRJ_NAME_EDIT_VARIABLES, 2040, &I::get_EditVariables, &I::put_EditVariables),
    BooleanRight(20, 1, IDS_PRJ_EDIT_IO_CLEARED, IDS_PRJ_EDIT_IO_SET, IDS_PRJ_NAME_EDIT_IO, 2041,
                 &I::get_EditIO, &I::put_EditIO),
    BooleanRight(30, 1, IDS_PRJ_EDIT_DOCUMENTATION_CLEARED, IDS_PRJ_EDIT_DOCUMENTATION_SET,
                 IDS_PRJ_NAME_EDIT_DOCUMENTATION, 2042, &I::get_EditDocumentation,
                 &I::put_EditDocumentation),
    BooleanRight(40, 1, IDS_PRJ_ONLINE_DATA_CHANGES_CLEARED, IDS_PRJ_ONLINE_DATA_CHANGES_SET,
                 IDS_PRJ_NAME_ONLINE_DATA_CHANGES, 2043, &I::get_OnlineDataChanges,
                 &I::put_OnlineDataChanges),
    BooleanRight(50, 1, IDS_PRJ_ONLINE_FORCES_CLEARED, IDS_PRJ_ONLINE_FORCES_SET,
                 IDS_PRJ_NAME_ONLINE_FORCES, 2044, &I::get_OnlineForces, &I::put_OnlineForces),
    BooleanRight(60, 2, IDS_WRITE_TO_CONTROLLER_CLEARED, IDS_WRITE_TO_CONTROLLER_SET,
                 IDS_PRJ_NAME_DOWNLOAD, 2045, &I::get_Download, &I::put_Download),
    BooleanRight(5, 3, IDS_PRJ_EDIT_TARGETS_CLEARED, IDS_PRJ_EDIT_TARGETS_SET, 0, 2046,
                 &I::get_EditTargets, &I::put_EditTargets),
    BooleanRight(70, 4, IDS_PRJ_UPLOAD_CLEARED, IDS_PRJ_UPLOAD_SET, IDS_PRJ_NAME_UPLOAD, 2047,
                 &I::get_Upload, &I::put_Upload),
    LevelRight(kEditProjectId, kLevelVersion, IDS_PRJ_EDIT_PROJECT_CHANGED,
               IDS_PRJ_NAME_EDIT_PROJECT, 2048, &I::get_EditProject, &I::put_EditProject),
};

// The three levels offered, each with its text id. Level 99 is the full editing that the admin
// preset and older admin records get.
constexpr LevelChoice kLevels[] = {
    {0, IDS_PRJ_EDIT_LEVEL_0},
    {1, IDS_PRJ_EDIT_LEVEL_1},
    {kFullEditing, IDS_PRJ_EDIT_LEVEL_99},
};

// Everyone gets only EditTargets, EditVariables and EditIO, at level 0. Deleted clears everything.
constexpr auto kDeleted = PresetOf(kRights, 0, 0);
constexpr auto kAdmin = PresetOf(kRights, -1, kFullEditing);
constexpr auto kEveryone = PresetOf(
    kRights, 0, 0, {{S::kEditTargets, -1}, {S::kEditVariables, -1}, {S::kEditIO, -1}});
constexpr PermsPreset kPresets[] = {
    {ertDeleted, kDeleted}, {ertAdmin, kAdmin}, {ert_Admin, kAdmin}, {ertEveryone, kEveryone}};

// Version 5 equals kLevelVersion, so a current record holds the level.
constexpr PermsFamily<I> kFamily = {.clsid = &CLSID_ZARACPermsProject,
                                    .version = 5,
                                    .version_rule = VersionRule::kUpToCurrent,
                                    .name_rule = NameRule::kNever,
                                    .help_topic = 3360,
                                    .companion_help_topic = 3370,
                                    .dispid0_name = IDS_PRJ_NAME_NAME,
                                    .rights = kRights,
                                    .presets = kPresets};

}  // namespace

PermsProject::PermsProject() : PermsLevelListSet(kFamily, kEditProjectId, kLevels) {}

DispatchEntries<PermsProject> PermsProject::DispatchMembers() {
  using D = DispatchOf<PermsProject>;
#define GATRIX_ENTRY(id, Name, type) \
  {id, u## #Name, D::Get<&S::get_##Name>, D::Put<&S::put_##Name>, nullptr, type}
  // In the interface's order, which is not the dispids'.
  static constexpr DispatchEntry<PermsProject> kTable[] = {
      GATRIX_ENTRY(10, EditVariables, VT_BOOL),
      GATRIX_ENTRY(20, EditIO, VT_BOOL),
      GATRIX_ENTRY(30, EditDocumentation, VT_BOOL),
      GATRIX_ENTRY(40, OnlineDataChanges, VT_BOOL),
      GATRIX_ENTRY(50, OnlineForces, VT_BOOL),
      GATRIX_ENTRY(5, EditTargets, VT_BOOL),
      GATRIX_ENTRY(60, Download, VT_BOOL),
      GATRIX_ENTRY(70, Upload, VT_BOOL),
      GATRIX_ENTRY(80, EditProject, VT_I4),
  };
#undef GATRIX_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

// Rows other than the level go through the base's check. For example, changing the level from 1 to
// 99 audits IDS_PRJ_EDIT_PROJECT_CHANGED filled with the group name and the texts TextOfLevel
// gives for 1 and 99.
bool PermsProject::ApproveChange(size_t row, LONG new_value, LONG old_value) {
  if (row != kEditProject) return PermsLevelListSet::ApproveChange(row, new_value, old_value);
  // The audit names the levels by their texts. Any value is taken: an unknown one shows as such.
  return ApprovePermissionChange(new_value, old_value, IDS_PRJ_EDIT_PROJECT_CHANGED,
                                 TextOfLevel(old_value).c_str(), TextOfLevel(new_value).c_str());
}

void PermsProject::AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) {
  if (version < kLevelVersion) {
    // Before the level, editing documentation was what let a group edit its projects.
    rights[kUpload] = admin_group ? -1 : 0;
    // The level is derived before EditDocumentation is cleared below, so this order matters. For
    // example, a version 4 record of a non-admin group with EditDocumentation -1 gets Upload 0 and
    // level 1; an admin group's gets Upload -1 and level 99.
    rights[kEditProject] = admin_group ? kFullEditing : rights[kEditDocumentation] != 0 ? 1 : 0;
  }
  // A record never grants these three: every load clears them, in every group.
  rights[kEditDocumentation] = 0;
  rights[kOnlineDataChanges] = 0;
  rights[kOnlineForces] = 0;
}
