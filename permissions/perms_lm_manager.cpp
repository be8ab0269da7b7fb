/*
 * Describes the environment manager's twenty boolean rights as a table in stream order, with
 * presets for deleted, administrators and everyone, and hands the family record to the generic set
 * base. The dispatch table numbers the properties by the id in each row, which differs from their
 * stream position. After every load, AfterLoad normalises an old stored value and forces each
 * later-added right on for the administrators group. IsPropertyHidden reports DestroyProject as
 * hidden.
 */
#include "permissions/perms_lm_manager.h"

#include "idl/gatrix_classes.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsLMManager;

// Arguments: dispatch id, the version that first stored the right, the resource stem that builds
// the cleared, set and name text ids, the help topic, and the property name for the accessors.
#define GATRIX_LMM_RIGHT(id, since, IDS, topic, Name)                                      \
  BooleanRight(id, since, IDS_LMM_##IDS##_CLEARED, IDS_LMM_##IDS##_SET, IDS_LMM_NAME_##IDS, \
               topic, &I::get_##Name, &I::put_##Name)

// In stream order.
constexpr PermsRight<I> kRights[PermsLMManager::kRightCount] = {
    GATRIX_LMM_RIGHT(8, 1, EDIT_PROJECT_LIST, 3061, EditProjectList),
    GATRIX_LMM_RIGHT(7, 1, EDIT_GATRIX, 3062, EditGatrix),
    GATRIX_LMM_RIGHT(6, 1, EDIT_AUDIT_TRAIL, 3063, EditAuditTrail),
    GATRIX_LMM_RIGHT(5, 1, CHANGE_ALL_PASSWORDS, 3064, ChangeAllPasswords),
    GATRIX_LMM_RIGHT(4, 1, CHANGE_PASSWORD, 3065, ChangePassword),
    GATRIX_LMM_RIGHT(3, 1, OVERRIDE_CHECKOUT, 3069, OverrideCheckout),
    GATRIX_LMM_RIGHT(2, 1, GET, 3067, Get),
    GATRIX_LMM_RIGHT(1, 1, CHECK_IN_OUT, 3068, CheckInOut),
    GATRIX_LMM_RIGHT(9, 1, LABEL, 3066, Label),
    GATRIX_LMM_RIGHT(10, 1, EDIT_EVENT_LIST, 3060, EditEventList),
    GATRIX_LMM_RIGHT(11, 2, EDIT_LAYOUTS, 30000, EditLayouts),
    GATRIX_LMM_RIGHT(12, 3, EDIT_CUSTOM_SETTINGS, 30001, EditCustomSettings),
    GATRIX_LMM_RIGHT(13, 4, EDIT_PROJECT_APPROVAL_LIST, 30002, EditProjectApprovalList),
    GATRIX_LMM_RIGHT(14, 5, DESTROY_PROJECT, 0, DestroyProject),
    GATRIX_LMM_RIGHT(15, 5, SET_MASTER, 30003, SetMaster),
    GATRIX_LMM_RIGHT(16, 6, UNLOCK_CLIENT, 30004, UnlockClient),
    GATRIX_LMM_RIGHT(17, 7, CREATE_NON_SERVER_PROJECTS, 30005, CreateNonServerProjects),
    GATRIX_LMM_RIGHT(18, 8, EDIT_VOD_NETWORK_LIST, 0, EditVODNetworkList),
    GATRIX_LMM_RIGHT(19, 9, EDIT_REPORTS, 0, EditReports),
    GATRIX_LMM_RIGHT(20, 10, EDIT_SYSTEM_CONFIG, 0, EditSystemConfig),
};

#undef GATRIX_LMM_RIGHT

// kNone is all false and kAll all true (VARIANT_TRUE is -1). Everyone holds only ChangePassword
// and Get.
constexpr auto kNone = PresetOf(kRights, VARIANT_FALSE, 0);
constexpr auto kAll = PresetOf(kRights, VARIANT_TRUE, 0);
constexpr auto kEveryone = PresetOf(kRights, VARIANT_FALSE, 0,
                                    {{PermsLMManager::kChangePassword, VARIANT_TRUE},
                                     {PermsLMManager::kGet, VARIANT_TRUE}});
// The built-in administrator has no preset of its own here.
constexpr PermsPreset kPresets[] = {
    {ertDeleted, kNone}, {ertAdmin, kAll}, {ertEveryone, kEveryone}};

constexpr PermsFamily<I> kFamily = {
    .clsid = &CLSID_ZARACPermsLMManager,
    .version = PermsLMManager::kVersion,
    .version_rule = VersionRule::kZeroAsFirst,
    .name_rule = NameRule::kKeep,
    // The dirty flag stays as it was: a loaded set is saved again in the current layout.
    .dirty_rule = DirtyRule::kKeep,
    // Name, header and the twenty rights of two bytes each, apart from the name's characters.
    .help_topic = 3330,
    .companion_help_topic = 3350,
    .dispid0_name = IDS_LMM_NAME_NAME,
    .rights = kRights,
    .presets = kPresets,
};

// Rights that the administrators group always holds, whatever its stored set says: every right
// added after the first version.
constexpr int kFirstLaterRight = PermsLMManager::kEditLayouts;

// Must equal DestroyProject's dispatch id, the first argument of both its right row and its
// dispatch entry.
constexpr DISPID kHiddenProperty = 14;  // DestroyProject

}  // namespace

PermsLMManager::PermsLMManager() : PermsSet(kFamily) {}

DispatchEntries<PermsLMManager> PermsLMManager::DispatchMembers() {
  using D = DispatchOf<PermsLMManager>;
  using M = PermsLMManager;
#define GATRIX_ENTRY(id, Name) \
  { id, u## #Name, D::Get<&M::get_##Name>, D::Put<&M::put_##Name>, nullptr, VT_BOOL }
  // Ids run 1 to 20 in property order, while kRights lists the first eight in reverse. An entry is
  // tied to its right by accessor and id, not by position.
  static constexpr DispatchEntry<PermsLMManager> kTable[] = {
      GATRIX_ENTRY(1, CheckInOut),
      GATRIX_ENTRY(2, Get),
      GATRIX_ENTRY(3, OverrideCheckout),
      GATRIX_ENTRY(4, ChangePassword),
      GATRIX_ENTRY(5, ChangeAllPasswords),
      GATRIX_ENTRY(6, EditAuditTrail),
      GATRIX_ENTRY(7, EditGatrix),
      GATRIX_ENTRY(8, EditProjectList),
      GATRIX_ENTRY(9, Label),
      GATRIX_ENTRY(10, EditEventList),
      GATRIX_ENTRY(11, EditLayouts),
      GATRIX_ENTRY(12, EditCustomSettings),
      GATRIX_ENTRY(13, EditProjectApprovalList),
      GATRIX_ENTRY(14, DestroyProject),
      GATRIX_ENTRY(15, SetMaster),
      GATRIX_ENTRY(16, UnlockClient),
      GATRIX_ENTRY(17, CreateNonServerProjects),
      GATRIX_ENTRY(18, EditVODNetworkList),
      GATRIX_ENTRY(19, EditReports),
      GATRIX_ENTRY(20, EditSystemConfig),
  };
#undef GATRIX_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

// The version is ignored, so both steps run on every load. Example: a stored EditEventList of 1
// becomes -1. For the administrators group, rows 10 to 19 (EditLayouts through EditSystemConfig)
// become true even when stored false.
void PermsLMManager::AfterLoad(uint32_t, bool admin_group, std::span<LONG> rights) {
  // Old writers stored a granted EditEventList as 1.
  if (rights[kEditEventList] == 1) rights[kEditEventList] = VARIANT_TRUE;
  if (admin_group) {
    for (int i = kFirstLaterRight; i < kRightCount; ++i) rights[i] = VARIANT_TRUE;
  }
}

HRESULT PermsLMManager::IsPropertyHidden(IDispatch*, DISPID id, LONG* hidden) {
  ModuleStateScope scope(ExtensionModuleState());
  // A null out-pointer fails before anything is written. Any id other than DestroyProject's,
  // including ids not in the table, reports 0.
  if (hidden == nullptr) return E_POINTER;
  *hidden = id == kHiddenProperty ? 1 : 0;
  return S_OK;
}
