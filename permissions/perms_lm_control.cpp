/*
 * Describes the controller permission set as data: six stored rows in stream order, the
 * online-changes levels with their texts, presets per reset type, and a family record. The
 * constructor hands these to the level-list base. The dispatch table exposes the four properties
 * to automation. The online-changes setter audits a change by level text, and AfterLoad turns
 * records older than version 3 into a level.
 */
#include "permissions/perms_lm_control.h"

#include "idl/gatrix_classes.h"
#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsLMControl;
using S = PermsLMControl;

// Shared by the level row, the base constructor and the OnlineChanges dispatch entry, so all three
// must keep the same value.
constexpr DISPID kOnlineChangesId = 1;
// The highest level: the administrators' presets and any record upgraded from a set legacy flag
// get this value.
constexpr LONG kAllOnlineChanges = 99;
// Records before this version hold no online-changes level.
constexpr uint32_t kLevelVersion = 3;

// Row positions must match the Right enum, which indexes the rights. The first row keeps the
// legacy flag's word and the fourth is the discarded field, so neither backs a property.
constexpr PermsRight<I> kRights[S::kRightCount] = {
    StoredWord<I>(1),
    BooleanRight(2, 1, IDS_LMC_LOGIC_CHANGES_CLEARED, IDS_LMC_LOGIC_CHANGES_SET,
                 IDS_LMC_NAME_LOGIC_CHANGES, 2031, &I::get_LogicChanges, &I::put_LogicChanges),
    BooleanRight(3, 1, IDS_LMC_READ_FROM_CONTROLLER_CLEARED, IDS_LMC_READ_FROM_CONTROLLER_SET,
                 IDS_LMC_NAME_READ_FROM_CONTROLLER, 2033, &I::get_ReadFromController,
                 &I::put_ReadFromController),
    SkippedWord<I>(1, 1),
    BooleanRight(4, 1, IDS_LMC_START_STOP_CONTROLLER_CLEARED, IDS_LMC_START_STOP_CONTROLLER_SET,
                 IDS_LMC_NAME_START_STOP_CONTROLLER, 2035, &I::get_StartStopController,
                 &I::put_StartStopController),
    LevelRight(kOnlineChangesId, kLevelVersion, IDS_LMC_ONLINE_CHANGES_CHANGED,
               IDS_LMC_NAME_ONLINE_CHANGES, 2030, &I::get_OnlineChanges, &I::put_OnlineChanges),
};

constexpr LevelChoice kLevels[] = {
    {0, IDS_LMC_ONLINE_LEVEL_0},
    {1, IDS_LMC_ONLINE_LEVEL_1},
    {2, IDS_LMC_ONLINE_LEVEL_2},
    {kAllOnlineChanges, IDS_LMC_ONLINE_LEVEL_99},
};

// By these presets the first value fills the boolean rows and the second the level. Everyone holds
// only LogicChanges, set to -1, at level 0, and both administrator kinds hold every boolean at
// level 99.
constexpr auto kDeleted = PresetOf(kRights, 0, 0);
constexpr auto kAdmin = PresetOf(kRights, -1, kAllOnlineChanges);
constexpr auto kEveryone = PresetOf(kRights, 0, 0, {{S::kLogicChanges, -1}});
constexpr PermsPreset kPresets[] = {
    {ertDeleted, kDeleted}, {ertAdmin, kAdmin}, {ert_Admin, kAdmin}, {ertEveryone, kEveryone}};

constexpr PermsFamily<I> kFamily = {.clsid = &CLSID_ZARACPermsLMControl,
                                    .version = 3,
                                    .version_rule = VersionRule::kUpToCurrent,
                                    .name_rule = NameRule::kKeep,
                                    .help_topic = 3380,
                                    .companion_help_topic = 3380,
                                    .dispid0_name = IDS_LMC_NAME_NAME,
                                    .rights = kRights,
                                    .presets = kPresets};

}  // namespace

PermsLMControl::PermsLMControl() : PermsLevelListSet(kFamily, kOnlineChangesId, kLevels) {}

DispatchEntries<PermsLMControl> PermsLMControl::DispatchMembers() {
  using D = DispatchOf<PermsLMControl>;
  static constexpr DispatchEntry<PermsLMControl> kTable[] = {
      {1, u"OnlineChanges", D::Get<&S::get_OnlineChanges>, D::Put<&S::put_OnlineChanges>, nullptr,
       VT_I4},
      {2, u"LogicChanges", D::Get<&S::get_LogicChanges>, D::Put<&S::put_LogicChanges>, nullptr,
       VT_BOOL},
      {3, u"ReadFromController", D::Get<&S::get_ReadFromController>,
       D::Put<&S::put_ReadFromController>, nullptr, VT_BOOL},
      {4, u"StartStopController", D::Get<&S::get_StartStopController>,
       D::Put<&S::put_StartStopController>, nullptr, VT_BOOL},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT PermsLMControl::put_OnlineChanges(LONG value) {
  ModuleStateScope scope(ExtensionModuleState());
  const LONG old_value = Stored(kOnlineChanges);
  // The audit names the levels by their texts, so this change is checked here rather than by
  // ApprovePermissionChange. Any value is taken: an unknown one shows as such.
  if (attached() && value != old_value) {
    // A set that is not attached, or an unchanged value, is stored without a rights check or an
    // audit.
    if (!CanEditGatrix()) {
      ShowErrorBox(IDS_NO_RIGHT_TO_EDIT);
      return E_FAIL;
    }
    WritePermissionAudit(FormatResourceText(LoadResourceString(IDS_LMC_ONLINE_CHANGES_CHANGED),
                                            {GroupName(), TextOfLevel(old_value),
                                             TextOfLevel(value)}));
  }
  Store(kOnlineChanges, value);
  return S_OK;
}

void PermsLMControl::AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) {
  // Example: a version-2 record of an ordinary group with the legacy flag stored as -1 gets level
  // 99, and with the flag 0 it gets 0. For the administrators group any record older than version
  // 3 gets 99.
  if (version >= kLevelVersion) return;
  // Old records held only a flag for online changes: it meant all of them.
  rights[kOnlineChanges] =
      admin_group || rights[kLegacyOnlineChanges] != 0 ? kAllOnlineChanges : 0;
}
