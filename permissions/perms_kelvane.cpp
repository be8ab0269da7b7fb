/*
 * Gives the Kelvane set its table: four boolean rights, all stored since version 1, in a
 * one-version layout whose foreign records are read as holding nothing. Its setters mark the set
 * dirty, and a dispatch table covers the same four properties. PermsSet keeps a reference to
 * kFamily and builds its same-class identity from that object's address, so kFamily must stay one
 * static object.
 */
#include "permissions/perms_kelvane.h"

#include "idl/gatrix_classes.h"
#include "permissions/boolean_sets.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsKelvane;

// Expands a stem to its three strings: for example, CHECK_IN_OUT gives
// IDS_KELVANE_CHECK_IN_OUT_CLEARED, IDS_KELVANE_CHECK_IN_OUT_SET and
// IDS_KELVANE_NAME_CHECK_IN_OUT.
#define GATRIX_KELVANE_RIGHT(id, IDS, topic, Name)                                      \
  BooleanRight(id, 1, IDS_KELVANE_##IDS##_CLEARED, IDS_KELVANE_##IDS##_SET,             \
               IDS_KELVANE_NAME_##IDS, topic, &I::get_##Name, &I::put_##Name)

// In stream order.
constexpr PermsRight<I> kRights[PermsKelvane::kRightCount] = {
    GATRIX_KELVANE_RIGHT(1, CHECK_IN_OUT, 3391, CheckInOut),
    GATRIX_KELVANE_RIGHT(2, OVERRIDE_CHECKOUT, 3392, OverrideCheckout),
    GATRIX_KELVANE_RIGHT(3, EDIT_GROUP_LIST, 3393, EditGroupList),
    GATRIX_KELVANE_RIGHT(4, DELETE_DRAWER, 3394, DeleteDrawer),
};

#undef GATRIX_KELVANE_RIGHT

constexpr PermsFamily<I> kFamily = {
    .clsid = &CLSID_ZARACPermsKelvane,
    .version = 1,
    .version_rule = VersionRule::kOnlyCurrent,
    .name_rule = NameRule::kKeep,
    .setters_mark_dirty = true,
    .help_topic = 3390,
    .companion_help_topic = 3390,
    .dispid0_name = IDS_KELVANE_NAME_NAME,
    .rights = kRights,
    .presets = BooleanPresets<PermsKelvane::kRightCount>::kEveryoneHoldsNone,
};

}  // namespace

PermsKelvane::PermsKelvane() : PermsSet(kFamily) {}

DispatchEntries<PermsKelvane> PermsKelvane::DispatchMembers() {
#define GATRIX_ENTRY(id, Name) GATRIX_PERMS_BOOLEAN_ENTRY(PermsKelvane, id, Name)
  // Dispatch ids 1 to 4 match the rights' DISPIDs, so display names and help topics resolve
  // through RightOf by the same ids.
  static constexpr DispatchEntry<PermsKelvane> kTable[] = {
      GATRIX_ENTRY(1, CheckInOut),
      GATRIX_ENTRY(2, OverrideCheckout),
      GATRIX_ENTRY(3, EditGroupList),
      GATRIX_ENTRY(4, DeleteDrawer),
  };
#undef GATRIX_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}
