/*
 * Defines the Durodode permission set: eight boolean rights in stream order, each with its
 * dispatch id and help topic, and a family that loads stored versions up to 3. A hook fills in the
 * rights that older records do not carry. Every load that succeeds also writes a trace line.
 */
#include "permissions/perms_durodode.h"

#include <string>

#include "idl/gatrix_classes.h"
#include "permissions/boolean_sets.h"
#include "platform/system/trace.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

using I = IZARACPermsDurodode;

// Every right shares one pair of audit messages.
#define GATRIX_DURODODE_RIGHT(id, since, IDS, topic, Name)                                       \
  BooleanRight(id, since, IDS_PERMS_RIGHT_CLEARED, IDS_PERMS_RIGHT_SET, IDS_DURODODE_NAME_##IDS, \
               topic, &I::get_##Name, &I::put_##Name)

// In stream order.
constexpr PermsRight<I> kRights[PermsDurodode::kRightCount] = {
    GATRIX_DURODODE_RIGHT(4, 1, DOWNLOAD, 3602, Download),
    GATRIX_DURODODE_RIGHT(7, 1, FILE_ACCESS, 3605, FileAccess),
    GATRIX_DURODODE_RIGHT(6, 1, FORCES, 3604, Forces),
    GATRIX_DURODODE_RIGHT(5, 1, GO_ONLINE, 3603, GoOnline),
    GATRIX_DURODODE_RIGHT(3, 1, UPLOAD, 3601, Upload),
    GATRIX_DURODODE_RIGHT(8, 2, LOGIC_EDIT, 3606, LogicEdit),
    GATRIX_DURODODE_RIGHT(9, 2, DATA_EDIT, 3607, DataEdit),
    GATRIX_DURODODE_RIGHT(10, 3, PASSWORD, 3608, Password),
};

#undef GATRIX_DURODODE_RIGHT

constexpr PermsFamily<I> kFamily = {
    .clsid = &CLSID_ZARACPermsDurodode,
    .version = PermsDurodode::kVersion,
    .version_rule = VersionRule::kUpToCurrent,
    .name_rule = NameRule::kReplace,
    .help_topic = 3600,
    .companion_help_topic = 3600,
    .dispid0_name = IDS_DURODODE_NAME_NAME,
    .rights = kRights,
    .presets = BooleanPresets<PermsDurodode::kRightCount>::kEveryoneHoldsNone,
};

}  // namespace

PermsDurodode::PermsDurodode() : PermsSet(kFamily) {}

DispatchEntries<PermsDurodode> PermsDurodode::DispatchMembers() {
#define GATRIX_ENTRY(id, Name) GATRIX_PERMS_BOOLEAN_ENTRY(PermsDurodode, id, Name)
  // Listed by dispatch id, 3 to 10, unlike the stream order of kRights. Each id here matches the
  // id of the same right in kRights.
  static constexpr DispatchEntry<PermsDurodode> kTable[] = {
      GATRIX_ENTRY(3, Upload),      GATRIX_ENTRY(4, Download),  GATRIX_ENTRY(5, GoOnline),
      GATRIX_ENTRY(6, Forces),      GATRIX_ENTRY(7, FileAccess), GATRIX_ENTRY(8, LogicEdit),
      GATRIX_ENTRY(9, DataEdit),    GATRIX_ENTRY(10, Password),
  };
#undef GATRIX_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT PermsDurodode::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  // When the family's load fails, its error is returned before any trace line is written.
  if (HRESULT hr = PermsSet::Load(stream); FAILED(hr)) return hr;
  // The line names the version the set now holds, whatever version was stored.
  const std::string line = FormatResourceText("[AC] %s group %s version %d loaded.\n",
                                              {name(), GroupName(), static_cast<LONG>(kVersion)});
  OutputDebugString(line.c_str());
  return S_OK;
}

void PermsDurodode::AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) {
  // Records older than a right carry no value for it: the administrators group holds it,
  // every other group does not.
  const LONG derived = admin_group ? VARIANT_TRUE : VARIANT_FALSE;
  // For example, a version 1 record of the administrators group gets VARIANT_TRUE for LogicEdit,
  // DataEdit and Password. A version 2 record keeps its stored LogicEdit and DataEdit and derives
  // only Password. A version 3 record is left unchanged.
  if (version < 2) rights[kLogicEdit] = rights[kDataEdit] = derived;
  if (version < 3) rights[kPassword] = derived;
}
