/*
 * Describes the Orlith permission set as data. A rights table in stream order ties each right to
 * its dispid, record version, audit texts and help topic. Presets cover the built-in group kinds,
 * and a family ties it together for PermsSet to run on. The dispatch table lists the same
 * properties in dispid order. AfterLoad adjusts the runtime level of a current-version record once
 * it has been read.
 */
#include "permissions/perms_orlith.h"

#include "idl/gatrix_classes.h"
#include "permissions/runtime_level.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsOrlith;
using P = PermsOrlith;

// Pastes the message stem into the cleared and set string ids, with no display name. Every boolean
// after the first uses it; the first takes the generic permission texts instead.
#define GATRIX_ORL_BOOLEAN(id, Name, MESSAGE, topic)                                   \
  BooleanRight<I>(id, 1, IDS_ORL_##MESSAGE##_CLEARED, IDS_ORL_##MESSAGE##_SET, 0, topic, \
                  &I::get_##Name, &I::put_##Name)

// In stream order; no right has a display name of its own.
constexpr PermsRight<I> kRights[P::kRightCount] = {
    BooleanRight<I>(1, 1, IDS_PERMS_RIGHT_CLEARED, IDS_PERMS_RIGHT_SET, 0, 3024,
                    &I::get_AccessEditor, &I::put_AccessEditor),
    GATRIX_ORL_BOOLEAN(2, WindowCreate, WINDOW_CREATE, 3020),
    GATRIX_ORL_BOOLEAN(3, WindowModify, WINDOW_MODIFY, 3036),
    GATRIX_ORL_BOOLEAN(4, WindowDelete, WINDOW_DELETE, 3023),
    GATRIX_ORL_BOOLEAN(5, EditDatabase, EDIT_DATABASE, 3022),
    GATRIX_ORL_BOOLEAN(6, EditAppScripts, EDIT_APP_SCRIPTS, 3021),
    GATRIX_ORL_BOOLEAN(8, RTWindowOpen, RT_WINDOW_OPEN, 3034),
    GATRIX_ORL_BOOLEAN(9, RTWindowClose, RT_WINDOW_CLOSE, 3033),
    GATRIX_ORL_BOOLEAN(10, RTExitToEditor, RT_EXIT_TO_EDITOR, 3032),
    GATRIX_ORL_BOOLEAN(11, RTExit, RT_EXIT, 3031),
    GATRIX_ORL_BOOLEAN(12, RTViewDb, RT_VIEW_DB, 3030),
    GATRIX_ORL_BOOLEAN(13, RTViewAlarmLog, RT_VIEW_ALARM_LOG, 3029),
    GATRIX_ORL_BOOLEAN(14, RTViewDriverStatus, RT_VIEW_DRIVER_STATUS, 3040),
    GATRIX_ORL_BOOLEAN(15, RTRightClicks, RT_RIGHT_CLICKS, 3028),
    GATRIX_ORL_BOOLEAN(16, RTRuntimeHelp, RT_RUNTIME_HELP, 3027),
    GATRIX_ORL_BOOLEAN(17, RTViewLinks, RT_VIEW_LINKS, 3026),
    GATRIX_ORL_BOOLEAN(18, RTLaunch, RT_LAUNCH, 3025),
    GATRIX_ORL_BOOLEAN(19, RTAccessRuntime, RT_ACCESS_RUNTIME, 3037),
    GATRIX_ORL_BOOLEAN(20, RTLaunchWithEdit, RT_LAUNCH_WITH_EDIT, 3038),
    GATRIX_ORL_BOOLEAN(21, RTChangeData, RT_CHANGE_DATA, 3039),
    LevelRight<I>(7, 1, IDS_RUNTIME_LEVEL_CHANGED, 0, 3035, &I::get_RuntimeLevel,
                  &I::put_RuntimeLevel),
};

#undef GATRIX_ORL_BOOLEAN

// The deleted preset passes 0 for the booleans and the other two pass -1. Admin and everyone
// differ only in the runtime level they pass.
constexpr auto kDeleted = PresetOf(kRights, 0, kLowestRuntimeLevel);
constexpr auto kAdmin = PresetOf(kRights, -1, kAdminRuntimeLevel);
constexpr auto kEveryone = PresetOf(kRights, -1, kLowestRuntimeLevel);
// ertAdmin and ert_Admin share one preset.
constexpr PermsPreset kPresets[] = {
    {ertDeleted, kDeleted}, {ertAdmin, kAdmin}, {ert_Admin, kAdmin}, {ertEveryone, kEveryone}};

// Version 1 here is the value that AfterLoad compares a record's version against.
constexpr PermsFamily<I> kFamily = {.clsid = &CLSID_ZARACPermsOrlith,
                                    .version = 1,
                                    .version_rule = VersionRule::kOnlyCurrent,
                                    .name_rule = NameRule::kReplace,
                                    .help_topic = 3320,
                                    .companion_help_topic = 3360,
                                    .rights = kRights,
                                    .presets = kPresets};

}  // namespace

PermsOrlith::PermsOrlith() : PermsSet(kFamily) {}

// RuntimeLevel sits at dispid 7 here, between the editor rights and the runtime rights, while
// kRights stores it last. From dispid 7 on, positions in the two tables do not line up.
DispatchEntries<PermsOrlith> PermsOrlith::DispatchMembers() {
  using D = DispatchOf<PermsOrlith>;
// Every entry is a property with a getter and a putter and no method.
#define GATRIX_ENTRY(id, Name, type) \
  { id, u## #Name, D::Get<&P::get_##Name>, D::Put<&P::put_##Name>, nullptr, type }
  static constexpr DispatchEntry<PermsOrlith> kTable[] = {
      GATRIX_ENTRY(1, AccessEditor, VT_BOOL),
      GATRIX_ENTRY(2, WindowCreate, VT_BOOL),
      GATRIX_ENTRY(3, WindowModify, VT_BOOL),
      GATRIX_ENTRY(4, WindowDelete, VT_BOOL),
      GATRIX_ENTRY(5, EditDatabase, VT_BOOL),
      GATRIX_ENTRY(6, EditAppScripts, VT_BOOL),
      GATRIX_ENTRY(7, RuntimeLevel, VT_I4),
      GATRIX_ENTRY(8, RTWindowOpen, VT_BOOL),
      GATRIX_ENTRY(9, RTWindowClose, VT_BOOL),
      GATRIX_ENTRY(10, RTExitToEditor, VT_BOOL),
      GATRIX_ENTRY(11, RTExit, VT_BOOL),
      GATRIX_ENTRY(12, RTViewDb, VT_BOOL),
      GATRIX_ENTRY(13, RTViewAlarmLog, VT_BOOL),
      GATRIX_ENTRY(14, RTViewDriverStatus, VT_BOOL),
      GATRIX_ENTRY(15, RTRightClicks, VT_BOOL),
      GATRIX_ENTRY(16, RTRuntimeHelp, VT_BOOL),
      GATRIX_ENTRY(17, RTViewLinks, VT_BOOL),
      GATRIX_ENTRY(18, RTLaunch, VT_BOOL),
      GATRIX_ENTRY(19, RTAccessRuntime, VT_BOOL),
      GATRIX_ENTRY(20, RTLaunchWithEdit, VT_BOOL),
      GATRIX_ENTRY(21, RTChangeData, VT_BOOL),
  };
#undef GATRIX_ENTRY
  // The build fails when DispatchTableIsValid rejects the table.
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

// Only a record of the current version had its rights read, so any other version returns without
// touching them. The admin flag lets the level upgrade depend on the group.
void PermsOrlith::AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) {
  if (version != kFamily.version) return;  // nothing was read
  rights[kRuntimeLevel] = UpgradedRuntimeLevel(rights[kRuntimeLevel], admin_group);
}
