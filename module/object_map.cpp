/*
 * Holds the table of the 32 classes the extension registers, and hands out creators and class
 * objects for them. Each row gets a generated wrapper, CreateMapped<index>, that checks the output
 * and applies the row's aggregation and null-creator rules before calling the class's own creator.
 * kMappedCreators lists the wrappers in table order, so a row's position in kObjectMap is also its
 * wrapper's index. FindObjectMapCreator and GetObjectMapClassObject turn a row back into that
 * position and hand out the wrapper, never the raw creator.
 */
#include "module/object_map.h"

#include <array>
#include <utility>

#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "module/os_version.h"
#include "permissions/part_helper.h"
#include "permissions/perms_3rd_party.h"
#include "permissions/perms_durodode.h"
#include "permissions/perms_kelvane.h"
#include "permissions/perms_lm_control.h"
#include "permissions/perms_lm_manager.h"
#include "permissions/perms_list.h"
#include "permissions/perms_lm_view.h"
#include "permissions/perms_node.h"
#include "permissions/perms_orlith.h"
#include "permissions/perms_project.h"
#include "permissions/perms_quend.h"
#include "settings/approval_group_properties.h"
#include "settings/esig_properties.h"
#include "settings/gatrix_properties.h"
#include "users_groups/group_list.h"
#include "users_groups/group_node.h"
#include "users_groups/group_obj.h"
#include "users_groups/group_shadow.h"
#include "users_groups/project_group_node.h"
#include "users_groups/project_groups_node.h"
#include "users_groups/user_list.h"
#include "users_groups/user_list_shadow.h"
#include "users_groups/user_node.h"
#include "users_groups/user_obj.h"
#include "users_groups/user_shadow.h"
#include "workstations/workstation.h"
#include "workstations/workstation_list.h"
#include "workstations/workstn_group.h"
#include "workstations/workstn_group_restrictions.h"

namespace {

using Form = RegistrationForm;
// Short names so that the rows fit; the form alone decides whether registration writes a CLSID key
// under the version-independent ProgID.
constexpr Form A = Form::kClassPrefix;
// In the table, every form-A row except ZARACPerms3rdParty refuses aggregation, and no form-A row
// names the type library. Script numbers run from 102 to 127 for form A (204 aside) and from 128
// to 141 for form B. A creator named without '&' decays to the same function pointer as one named
// with it.
constexpr Form B = Form::kGatrixPrefix;

// Columns: class, CLSID, ProgID, version-independent ProgID, script, form, TypeLib value,
// aggregatable, creator.
const std::array<ObjectMapEntry, 32> kObjectMap = {{
    {"ZARGatrix", CLSID_ZARGatrix, "ZARGatrix.ZARGatrix.1", "ZARGatrix.ZARGatrix", 102, A, false,
     false, &ZARGatrix::CreateInstance},
    {"ZARACGroup", CLSID_ZARACGroup, "ZARACGroup.ZARACGroup.1", "ZARACGroup.ZARACGroup", 103, A,
     false, false, &ZARACGroup::CreateInstance},
    {"ZARACGroupList", CLSID_ZARACGroupList, "ZARACGroupList.ZARACGroupList.1",
     "ZARACGroupList.ZARACGroupList", 104, A, false, false, &ZARACGroupList::CreateInstance},
    {"ZARACGroupObj", CLSID_ZARACGroupObj, "ZARACGroupObj.ZARACGroupObj.1",
     "ZARACGroupObj.ZARACGroupObj", 107, A, false, false, &ZARACGroupObj::CreateInstance},
    {"ZARACUser", CLSID_ZARACUser, "ZARACUser.ZARACUser.1", "ZARACUser.ZARACUser", 106, A, false,
     false, &ZARACUser::CreateInstance},
    {"ZARACUserList", CLSID_ZARACUserList, "ZARACUserList.ZARACUserList.1",
     "ZARACUserList.ZARACUserList", 105, A, false, false, &ZARACUserList::CreateInstance},
    {"ZARACUserObj", CLSID_ZARACUserObj, "ZARACUserObj.ZARACUserObj.1",
     "ZARACUserObj.ZARACUserObj", 108, A, false, false, &ZARACUserObj::CreateInstance},
    {"ZARACUserListShadow", CLSID_ZARACUserListShadow,
     "ZARACUserListShadow.ZARACUserListShadow.1", "ZARACUserListShadow.ZARACUserListShadow", 110,
     A, false, false, &ZARACUserListShadow::CreateInstance},
    // Its script number lies outside the range of its form, but the keys are form A's.
    {"ZARACUserShadow", CLSID_ZARACUserShadow, "ZARACUserShadow.ZARACUserShadow.1",
     "ZARACUserShadow.ZARACUserShadow", 204, A, false, false, &ZARACUserShadow::CreateInstance},
    {"ZARACPerms", CLSID_ZARACPerms, "ZARACPerms.ZARACPerms.1", "ZARACPerms.ZARACPerms", 112, A,
     false, false, &ZARACPerms::CreateInstance},
    {"ZARACPermsList", CLSID_ZARACPermsList, "ZARACPermsList.ZARACPermsList.1",
     "ZARACPermsList.ZARACPermsList", 113, A, false, false, &ZARACPermsList::CreateInstance},
    {"ZARACGroupShadow", CLSID_ZARACGroupShadow, "ZARACGroupShadow.ZARACGroupShadow.1",
     "ZARACGroupShadow.ZARACGroupShadow", 116, A, false, false,
     &ZARACGroupShadow::CreateInstance},
    {"ZARACPermsQuend", CLSID_ZARACPermsQuend, "ZARACPermsQuend.ZARACPermsQuend.1",
     "ZARACPermsQuend.ZARACPermsQuend", 119, A, false, false, PermsQuend::CreateInstance},
    {"ZARACPermsOrlith", CLSID_ZARACPermsOrlith, "ZARACPermsOrlith.ZARACPermsOrlith.1",
     "ZARACPermsOrlith.ZARACPermsOrlith", 120, A, false, false, &PermsOrlith::CreateInstance},
    {"ZARACPermsLMManager", CLSID_ZARACPermsLMManager,
     "ZARACPermsLMManager.ZARACPermsLMManager.1", "ZARACPermsLMManager.ZARACPermsLMManager", 121,
     A, false, false, PermsLMManager::CreateInstance},
    {"ZARACPermsLMView", CLSID_ZARACPermsLMView, "ZARACPermsLMView.ZARACPermsLMView.1",
     "ZARACPermsLMView.ZARACPermsLMView", 122, A, false, false, &PermsLMView::CreateInstance},
    {"ZARACPermsProject", CLSID_ZARACPermsProject, "ZARACPermsProject.ZARACPermsProject.1",
     "ZARACPermsProject.ZARACPermsProject", 123, A, false, false, PermsProject::CreateInstance},
    {"ZARACPermsLMControl", CLSID_ZARACPermsLMControl,
     "ZARACPermsLMControl.ZARACPermsLMControl.1", "ZARACPermsLMControl.ZARACPermsLMControl", 124,
     A, false, false, PermsLMControl::CreateInstance},
    {"ZARACPerms3rdParty", CLSID_ZARACPerms3rdParty, "ZARACPerms3rdParty.ZARACPerms3rdParty.1",
     "ZARACPerms3rdParty.ZARACPerms3rdParty", 125, A, false, true, Perms3rdParty::CreateInstance},
    {"ZARACGroupNodeMgr", CLSID_ZARACGroupNodeMgr, "ZARACGroupNodeMgr.ZARACGroupNodeMgr.1",
     "ZARACGroupNodeMgr.ZARACGroupNodeMgr", 127, A, false, false,
     &ZARACGroupNodeMgr::CreateInstance},
    {"ZARACGroupNode", CLSID_ZARACGroupNode, "ZARACGroupNode.ZARACGroupNode.1",
     "ZARACGroupNode.ZARACGroupNode", 126, A, false, false, &ZARACGroupNode::CreateInstance},
    {"ZARGatrixProperties", CLSID_ZARGatrixProperties, "Gatrix.ZARGatrixProperties.1",
     "Gatrix.ZARGatrixProperties", 128, B, true, true, &ZARGatrixProperties::CreateInstance},
    {"ZAROsVersion", CLSID_ZAROsVersion, "Gatrix.ZAROsVersion.1", "Gatrix.ZAROsVersion", 129, B,
     true, true, &ZAROsVersion::CreateInstance},
    {"ZARACPermsKelvane", CLSID_ZARACPermsKelvane, "Gatrix.ZARACPermsKelvane.1",
     "Gatrix.ZARACPermsKelvane", 130, B, true, true, PermsKelvane::CreateInstance},
    {"ZKACPartHelper", CLSID_ZKACPartHelper, "Gatrix.ZKACPartHelper.1", "Gatrix.ZKACPartHelper",
     132, B, true, true, &ZKACPartHelper::CreateInstance},
    {"ZARACWorkstationList", CLSID_ZARACWorkstationList, "Gatrix.ZARACWorkstationList.1",
     "Gatrix.ZARACWorkstationList", 135, B, true, true, &ZARACWorkstationList::CreateInstance},
    {"ZARACWorkstnGroup", CLSID_ZARACWorkstnGroup, "Gatrix.ZARACWorkstnGroup.1",
     "Gatrix.ZARACWorkstnGroup", 136, B, true, false, &ZARACWorkstnGroup::CreateInstance},
    {"ZARACWorkstation", CLSID_ZARACWorkstation, "Gatrix.ZARACWorkstation.1",
     "Gatrix.ZARACWorkstation", 137, B, true, false, &ZARACWorkstation::CreateInstance},
    {"ZQACWorkStnGroupRestrictions", CLSID_ZQACWorkStnGroupRestrictions,
     "Gatrix.ZQACWorkStnGroupRestrictions.1", "Gatrix.ZQACWorkStnGroupRestrictions", 138, B, true,
     false, &ZQACWorkStnGroupRestrictions::CreateInstance},
    // The only form-B class whose key does not name the type library.
    {"ZARACPermsDurodode", CLSID_ZARACPermsDurodode, "Gatrix.ZARACPermsDurodode.1",
     "Gatrix.ZARACPermsDurodode", 139, B, false, false, PermsDurodode::CreateInstance},
    {"ZARGatrixESigProperties", CLSID_ZARGatrixESigProperties, "Gatrix.ZARGatrixESigProperties.1",
     "Gatrix.ZARGatrixESigProperties", 140, B, true, true,
     &ZARGatrixESigProperties::CreateInstance},
    {"ZARGatrixESigApprovalGroupProperties", CLSID_ZARGatrixESigApprovalGroupProperties,
     "Gatrix.ZARGatrixESigApprovalGroupProperties.1",
     "Gatrix.ZARGatrixESigApprovalGroupProperties", 141, B, true, true,
     &ZARGatrixESigApprovalGroupProperties::CreateInstance},
}};

// One creator per entry that applies the entry's aggregation rule before its class's creator,
// so that the rule lives in the map and not in each class.
template <size_t kIndex>
HRESULT CreateMapped(IUnknown* outer, REFIID riid, void** object) {
  // Each instantiation reads its one row at call time.
  const ObjectMapEntry& entry = kObjectMap[kIndex];
  // Cleared first, so every refusal below leaves *object null.
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Only a given outer is refused. ZARGatrix, which is not aggregatable, reaches its creator when
  // outer is null, but with an outer it gets CLASS_E_NOAGGREGATION before its creator runs.
  if (outer != nullptr && !entry.aggregatable) return CLASS_E_NOAGGREGATION;
  // Tested after aggregation, so a non-aggregatable row without a creator answers an outer with
  // CLASS_E_NOAGGREGATION and every other call with CLASS_E_CLASSNOTAVAILABLE.
  if (entry.creator == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  // Whatever the class creator returns, failure included, passes through unchanged.
  return entry.creator(outer, riid, object);
}

// Expands the indexes 0 to 31 into CreateMapped<0> to CreateMapped<31>, so position i wraps row i.
template <size_t... kIndexes>
constexpr std::array<ClassCreator, sizeof...(kIndexes)> MappedCreators(
    std::index_sequence<kIndexes...>) {
  return {&CreateMapped<kIndexes>...};
}

// The 32 must equal kObjectMap's size. With fewer, the last rows' positions would lie past the end
// of kMappedCreators; with more, CreateMapped would read past the table.
constexpr auto kMappedCreators = MappedCreators(std::make_index_sequence<32>());

}  // namespace

// A view over the static table, in the order that registration walks it.
std::span<const ObjectMapEntry> ObjectMap() { return kObjectMap; }

const ObjectMapEntry* FindObjectMapEntry(REFCLSID clsid) {
  // Linear scan that returns the first row with a matching CLSID, as a pointer into kObjectMap
  // itself, which the index arithmetic below relies on.
  for (const ObjectMapEntry& entry : kObjectMap) {
    if (entry.clsid == clsid) return &entry;
  }
  return nullptr;
}

ClassCreator FindObjectMapCreator(REFCLSID clsid) {
  const ObjectMapEntry* entry = FindObjectMapEntry(clsid);
  if (entry == nullptr) return nullptr;
  // The row's distance from the table's start is its index: ZARACUserObj, the seventh row, gives 6
  // and so CreateMapped<6>. A row with no creator still gets its wrapper, and calling that wrapper
  // answers CLASS_E_CLASSNOTAVAILABLE.
  return kMappedCreators[static_cast<size_t>(entry - kObjectMap.data())];
}

HRESULT GetObjectMapClassObject(const ObjectMapEntry& entry, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // A null creator is refused before any factory is made.
  if (entry.creator == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  const size_t index = static_cast<size_t>(&entry - kObjectMap.data());
  // A reference outside kObjectMap gives a position outside 0 to 31 and so E_INVALIDARG, instead
  // of a read past kMappedCreators.
  if (index >= kObjectMap.size()) return E_INVALIDARG;
  // The factory gets the wrapper, not entry.creator, so every object it makes goes through the
  // row's aggregation rule.
  return ClassFactory::Create(kMappedCreators[index], riid, object);
}
