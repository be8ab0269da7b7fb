/*
 * Describes the ten Quend rights to the shared permission-set machinery. kRights is sized by
 * PermsQuend::kRightCount and lists the rights in stream order. Each entry gives a right its
 * dispatch id, the text ids for its cleared and set states, a help topic, and its getter and
 * putter on IZARACPermsQuend. kFamily bundles that table with the class id, stored version 1, the
 * version and name rules, and a preset in which everyone holds every right; the constructor hands
 * it to PermsSet. DispatchMembers maps the same ids onto the class's own accessors for automation.
 */
#include "permissions/perms_quend.h"

#include "idl/gatrix_classes.h"
#include "permissions/boolean_sets.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsQuend;

// Quend names no right in the inspector: each shows under its property name.
#define GATRIX_QUEND_RIGHT(id, cleared, set, topic, Name) \
  BooleanRight(id, 1, cleared, set, 0, topic, &I::get_##Name, &I::put_##Name)

// In stream order.
constexpr PermsRight<I> kRights[PermsQuend::kRightCount] = {
    GATRIX_QUEND_RIGHT(1, IDS_QUEND_ONLINE_CHANGES_CLEARED, IDS_QUEND_ONLINE_CHANGES_SET, 3079,
                       OnlineChanges),
    GATRIX_QUEND_RIGHT(2, IDS_QUEND_ONLINE_DATA_CHANGES_CLEARED,
                       IDS_QUEND_ONLINE_DATA_CHANGES_SET, 3078, OnlineDataChanges),
    GATRIX_QUEND_RIGHT(3, IDS_QUEND_ONLINE_FORCES_CLEARED, IDS_QUEND_ONLINE_FORCES_SET, 3077,
                       OnlineForces),
    GATRIX_QUEND_RIGHT(4, IDS_QUEND_LOGIC_CHANGES_CLEARED, IDS_QUEND_LOGIC_CHANGES_SET, 3076,
                       LogicChanges),
    GATRIX_QUEND_RIGHT(5, IDS_QUEND_DOC_CHANGES_CLEARED, IDS_QUEND_DOC_CHANGES_SET, 3075,
                       DocChanges),
    GATRIX_QUEND_RIGHT(6, IDS_QUEND_IO_CHANGES_CLEARED, IDS_QUEND_IO_CHANGES_SET, 3074,
                       IOChanges),
    GATRIX_QUEND_RIGHT(7, IDS_QUEND_VARIABLE_CHANGES_CLEARED, IDS_QUEND_VARIABLE_CHANGES_SET,
                       3073, VariableChanges),
    GATRIX_QUEND_RIGHT(8, IDS_QUEND_READ_FROM_CONTROLLER_CLEARED,
                       IDS_QUEND_READ_FROM_CONTROLLER_SET, 3072, ReadFromController),
    GATRIX_QUEND_RIGHT(9, IDS_WRITE_TO_CONTROLLER_CLEARED,
                       IDS_WRITE_TO_CONTROLLER_SET, 3071, WriteToController),
    GATRIX_QUEND_RIGHT(10, IDS_QUEND_START_STOP_CONTROLLER_CLEARED,
                       IDS_QUEND_START_STOP_CONTROLLER_SET, 3070, StartStopController),
};

#undef GATRIX_QUEND_RIGHT

// Every per-family fact PermsSet needs comes from this one constant, so a change to the version,
// its rule or the preset changes how every Quend set is loaded or started.
constexpr PermsFamily<I> kFamily = {
    .clsid = &CLSID_ZARACPermsQuend,
    .version = 1,
    .version_rule = VersionRule::kOnlyCurrent,
    .name_rule = NameRule::kReplace,
    .help_topic = 3310,
    .companion_help_topic = 3310,
    .rights = kRights,
    .presets = BooleanPresets<PermsQuend::kRightCount>::kEveryoneHoldsAll,
};

}  // namespace

PermsQuend::PermsQuend() : PermsSet(kFamily) {}

DispatchEntries<PermsQuend> PermsQuend::DispatchMembers() {
#define GATRIX_ENTRY(id, Name) GATRIX_PERMS_BOOLEAN_ENTRY(PermsQuend, id, Name)
  // The ids 1 to 10 repeat the first field of each kRights entry, so a right answers to the same
  // dispatch id in both tables; a new right needs the same id in both.
  static constexpr DispatchEntry<PermsQuend> kTable[] = {
      GATRIX_ENTRY(1, OnlineChanges),      GATRIX_ENTRY(2, OnlineDataChanges),
      GATRIX_ENTRY(3, OnlineForces),       GATRIX_ENTRY(4, LogicChanges),
      GATRIX_ENTRY(5, DocChanges),         GATRIX_ENTRY(6, IOChanges),
      GATRIX_ENTRY(7, VariableChanges),    GATRIX_ENTRY(8, ReadFromController),
      GATRIX_ENTRY(9, WriteToController),  GATRIX_ENTRY(10, StartStopController),
  };
#undef GATRIX_ENTRY
  // Evaluated at compile time, so a table that DispatchTableIsValid rejects stops the build
  // instead of failing at run time.
  static_assert(DispatchTableIsValid(kTable));
  // kTable has static storage, so what is returned stays valid after the call.
  return kTable;
}
