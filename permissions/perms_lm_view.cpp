/*
 * Describes the operator-view set as nineteen boolean rows and one level row in stream order, with
 * presets per reset type and a family record for the set base. ApproveChange builds a boolean
 * change's audit from the right's inspector name. The runtime level has its own setter that checks
 * range and editing right and audits the numbers. For version-1 records only, AfterLoad pins the
 * administrators' level and passes other groups' stored level through UpgradedRuntimeLevel.
 */
#include "permissions/perms_lm_view.h"

#include "idl/gatrix_classes.h"
#include "module/resource_strings.h"
#include "permissions/runtime_level.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsLMView;
using P = PermsLMView;

// Every boolean audits the set's shared pair of texts, so a row carries none of its own.
#define GATRIX_LMV_BOOLEAN(id, Name, NAME, topic) \
  BooleanRight<I>(id, 1, 0, 0, IDS_LMV_NAME_##NAME, topic, &I::get_##Name, &I::put_##Name)

// In stream order.
constexpr PermsRight<I> kRights[P::kRightCount] = {
    GATRIX_LMV_BOOLEAN(1, EditPanels, EDIT_PANELS, 3081),
    GATRIX_LMV_BOOLEAN(2, EditScripts, EDIT_SCRIPTS, 3082),
    GATRIX_LMV_BOOLEAN(4, EditAlarming, EDIT_ALARMING, 3084),
    GATRIX_LMV_BOOLEAN(3, EditLogging, EDIT_LOGGING, 3083),
    GATRIX_LMV_BOOLEAN(5, EditPLCDrivers, EDIT_PLC_DRIVERS, 0),
    GATRIX_LMV_BOOLEAN(8, RTWindowOpen, RT_WINDOW_OPEN, 0),
    GATRIX_LMV_BOOLEAN(9, RTWindowClose, RT_WINDOW_CLOSE, 0),
    GATRIX_LMV_BOOLEAN(10, RTExitToEditor, RT_EXIT_TO_EDITOR, 0),
    GATRIX_LMV_BOOLEAN(11, RTExit, RT_EXIT, 3086),
    GATRIX_LMV_BOOLEAN(12, RTViewDb, RT_VIEW_DB, 3087),
    GATRIX_LMV_BOOLEAN(13, RTViewAlarmLog, RT_VIEW_ALARM_LOG, 0),
    GATRIX_LMV_BOOLEAN(14, RTViewDriverStatus, RT_VIEW_DRIVER_STATUS, 0),
    GATRIX_LMV_BOOLEAN(15, RTRightClicks, RT_RIGHT_CLICKS, 3088),
    GATRIX_LMV_BOOLEAN(16, RTRuntimeHelp, RT_RUNTIME_HELP, 0),
    GATRIX_LMV_BOOLEAN(17, RTViewLinks, RT_VIEW_LINKS, 0),
    GATRIX_LMV_BOOLEAN(18, RTLaunch, RT_LAUNCH, 0),
    GATRIX_LMV_BOOLEAN(19, RTAccessRuntime, RT_ACCESS_RUNTIME, 0),
    GATRIX_LMV_BOOLEAN(20, RTLaunchWithEdit, RT_LAUNCH_WITH_EDIT, 0),
    GATRIX_LMV_BOOLEAN(21, RTChangeData, RT_CHANGE_DATA, 3089),
    LevelRight<I>(7, 1, IDS_RUNTIME_LEVEL_CHANGED, IDS_LMV_NAME_RUNTIME_LEVEL, 3085,
                  &I::get_RuntimeLevel, &I::put_RuntimeLevel),
};

#undef GATRIX_LMV_BOOLEAN

// The first value fills the boolean rows and the second the level. Deleted has no rights at the
// lowest level, everyone has all booleans at the lowest level, and both administrator kinds have
// all booleans at the administrators' level.
constexpr auto kDeleted = PresetOf(kRights, 0, kLowestRuntimeLevel);
constexpr auto kAdmin = PresetOf(kRights, -1, kAdminRuntimeLevel);
constexpr auto kEveryone = PresetOf(kRights, -1, kLowestRuntimeLevel);
constexpr PermsPreset kPresets[] = {
    {ertDeleted, kDeleted}, {ertAdmin, kAdmin}, {ert_Admin, kAdmin}, {ertEveryone, kEveryone}};

constexpr PermsFamily<I> kFamily = {.clsid = &CLSID_ZARACPermsLMView,
                                    .version = 1,
                                    .version_rule = VersionRule::kOnlyCurrent,
                                    .name_rule = NameRule::kKeep,
                                    .help_topic = 3321,
                                    .companion_help_topic = 3080,
                                    .dispid0_name = IDS_LMV_NAME_NAME,
                                    .rights = kRights,
                                    .presets = kPresets};

}  // namespace

PermsLMView::PermsLMView() : PermsSet(kFamily) {}

DispatchEntries<PermsLMView> PermsLMView::DispatchMembers() {
  using D = DispatchOf<PermsLMView>;
  // Properties that the inspector lists by a dispatch name with a leading underscore keep it
  // there; the C++ names drop it.
#define GATRIX_ENTRY(id, shown, Name, type) \
  { id, shown, D::Get<&P::get_##Name>, D::Put<&P::put_##Name>, nullptr, type }
  // Dispatch id 6 is unused. Ids 3 and 4 appear in id order here, though the stream holds
  // EditAlarming before EditLogging.
  static constexpr DispatchEntry<PermsLMView> kTable[] = {
      GATRIX_ENTRY(1, u"EditPanels", EditPanels, VT_BOOL),
      GATRIX_ENTRY(2, u"EditScripts", EditScripts, VT_BOOL),
      GATRIX_ENTRY(3, u"EditLogging", EditLogging, VT_BOOL),
      GATRIX_ENTRY(4, u"EditAlarming", EditAlarming, VT_BOOL),
      GATRIX_ENTRY(5, u"_EditPLCDrivers", EditPLCDrivers, VT_BOOL),
      GATRIX_ENTRY(7, u"RuntimeLevel", RuntimeLevel, VT_I4),
      GATRIX_ENTRY(8, u"_RTWindowOpen", RTWindowOpen, VT_BOOL),
      GATRIX_ENTRY(9, u"_RTWindowClose", RTWindowClose, VT_BOOL),
      GATRIX_ENTRY(10, u"_RTExitToEditor", RTExitToEditor, VT_BOOL),
      GATRIX_ENTRY(11, u"RTExit", RTExit, VT_BOOL),
      GATRIX_ENTRY(12, u"RTViewDb", RTViewDb, VT_BOOL),
      GATRIX_ENTRY(13, u"_RTViewAlarmLog", RTViewAlarmLog, VT_BOOL),
      GATRIX_ENTRY(14, u"_RTViewDriverStatus", RTViewDriverStatus, VT_BOOL),
      GATRIX_ENTRY(15, u"RTRightClicks", RTRightClicks, VT_BOOL),
      GATRIX_ENTRY(16, u"_RTRuntimeHelp", RTRuntimeHelp, VT_BOOL),
      GATRIX_ENTRY(17, u"_RTViewLinks", RTViewLinks, VT_BOOL),
      GATRIX_ENTRY(18, u"_RTLaunch", RTLaunch, VT_BOOL),
      GATRIX_ENTRY(19, u"_RTAccessRuntime", RTAccessRuntime, VT_BOOL),
      GATRIX_ENTRY(20, u"_RTLaunchWithEdit", RTLaunchWithEdit, VT_BOOL),
      GATRIX_ENTRY(21, u"RTChangeData", RTChangeData, VT_BOOL),
  };
#undef GATRIX_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

// row indexes kRights, so that table must follow the Right enum. Its id is the dispatch id looked
// up for the display name. When found is not 1, the audit gets an empty name. The set text is used
// for any non-zero new value, the cleared text otherwise.
bool PermsLMView::ApproveChange(size_t row, LONG new_value, LONG old_value) {
  // The audit names the right as the inspector shows it.
  Bstr shown;
  LONG found = 0;
  GetCustomPropertyName(nullptr, kRights[row].id, shown.Out(), &found);
  const std::string name = found == 1 ? Utf8FromBstr(shown.Get()) : std::string();
  const int message = static_cast<int>(new_value != 0 ? IDS_LMV_RIGHT_SET : IDS_LMV_RIGHT_CLEARED);
  return ApprovePermissionChange(new_value, old_value, message, name.c_str(), nullptr);
}

HRESULT PermsLMView::put_RuntimeLevel(LONG value) {
  ModuleStateScope scope(ExtensionModuleState());
  const LONG old_value = Stored(kRuntimeLevel);
  // A set without owner (a clone, a set being built) takes any level unchecked.
  if (attached()) {
    if (value == old_value) return S_OK;
    // Both bounds are inclusive: kHighestRuntimeLevel passes, one above it shows the range error,
    // and the stored level stays as it was.
    if (value < kLowestRuntimeLevel || value > kHighestRuntimeLevel) {
      ShowErrorBox(IDS_RUNTIME_LEVEL_OUT_OF_RANGE);
      return E_FAIL;
    }
    if (!CanEditGatrix()) {
      ShowErrorBox(IDS_NO_RIGHT_TO_EDIT);
      return E_FAIL;
    }
    // Unlike the online-changes audit, this one gives the old and new levels as numbers, not
    // texts.
    WritePermissionAudit(FormatResourceText(LoadResourceString(IDS_RUNTIME_LEVEL_CHANGED),
                                            {GroupName(), old_value, value}));
  }
  Store(kRuntimeLevel, value);
  return S_OK;
}

void PermsLMView::AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) {
  // A record of any other version keeps its rows as the base left them, level included, so the
  // administrators' override is skipped there too.
  if (version != kFamily.version) return;  // nothing was read
  // The administrators always run at their level, whatever was stored.
  rights[kRuntimeLevel] =
      admin_group ? kAdminRuntimeLevel : UpgradedRuntimeLevel(rights[kRuntimeLevel], false);
}
