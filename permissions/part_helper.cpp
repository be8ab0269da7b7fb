/*
 * One class serves two roles in the host's parts tree. As a part, it loads its groups from the
 * site's data block, makes one item per group, and merges the user's rights over those groups. As
 * an item, it is an instance of CLSID_ZKACPartHelper made by a part, and it holds one group's
 * name, GUID and fixed flag together with its owner. The part puts the administrators group first
 * in items_, which is why PublishPartGroupData stores only the items after index 0. Items are
 * handed to the container only while attached_ is set.
 */
#include "permissions/part_helper.h"

#include <algorithm>
#include <utility>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_kelvane.h"
#include "idl/zar_gatrix_priv.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/resource_strings.h"
#include "permissions/part_group_data.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/text/ascii_case.h"
#include "resources/ids.h"

namespace {

// Image indexes in the tree: one for a part's node, one for a group item's node.
constexpr LONG kPartImage = 104;
constexpr LONG kGroupItemImage = 105;
// Passed through to the container's refresh unchanged.
constexpr LONG kRefreshArg1 = 0;
constexpr LONG kRefreshArg2 = 2;

// SysStringLen of a null BSTR is 0, so a null text copies as an empty string and is never read.
Bstr CopyOf(BSTR text) { return Bstr(std::u16string_view(text ? text : u"", SysStringLen(text))); }

// A right counts as granted for any value but VARIANT_FALSE, not for VARIANT_TRUE alone: a set
// keeps a boolean right as it was put or stored and treats every non-zero value as granted (its
// merge and every permission query do), so a part grants what the user's merged set grants.
bool Granted(IZARACPermsKelvane* set, HRESULT (IZARACPermsKelvane::*get)(VARIANT_BOOL*)) {
  VARIANT_BOOL value = VARIANT_FALSE;
  return SUCCEEDED((set->*get)(&value)) && value != VARIANT_FALSE;
}

}  // namespace

ZKACPartHelper::ZKACPartHelper() : host_framework_(ExtensionHostFramework()) {}

// Null before Initialize has kept a site, or when the site is no part container; the site is
// queried again on each call.
ComPtr<IZARPartContainer> ZKACPartHelper::Container() const {
  ComPtr<IZARPartContainer> container;
  if (site_) ComQuery(site_.Get(), &container);
  return container;
}

// IZARPartNode

HRESULT ZKACPartHelper::GetImageIndex(LONG* index) {
  ModuleStateScope scope(ExtensionModuleState());
  if (index == nullptr) return E_POINTER;
  *index = IsPart() ? kPartImage : kGroupItemImage;
  return S_OK;
}

HRESULT ZKACPartHelper::GetName(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  // An empty name answers null rather than an empty BSTR; otherwise the caller gets a new copy,
  // which it must free.
  if (name == nullptr) return E_POINTER;
  *name = name_.Length() == 0 ? nullptr : Bstr(name_.View()).Detach();
  return S_OK;
}

HRESULT ZKACPartHelper::GetNodeId(LONG* node_id) {
  ModuleStateScope scope(ExtensionModuleState());
  if (node_id == nullptr) return E_POINTER;
  *node_id = node_id_;
  return S_OK;
}

HRESULT ZKACPartHelper::SetNodeId(LONG node_id) {
  ModuleStateScope scope(ExtensionModuleState());
  node_id_ = node_id;
  return S_OK;
}

HRESULT ZKACPartHelper::HasChildren(VARIANT_BOOL* has_children) {
  ModuleStateScope scope(ExtensionModuleState());
  if (has_children == nullptr) return E_POINTER;
  *has_children = IsPart() ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

// IZARPart

HRESULT ZKACPartHelper::GetPartFlags(LONG* flags) {
  ModuleStateScope scope(ExtensionModuleState());
  if (flags == nullptr) return E_POINTER;
  *flags = 0;
  return S_OK;
}

// The site must answer IZARPartSite. It is kept before the block is loaded, because each group
// item reaches the container through this site. The unnamed arguments are ignored.
HRESULT ZKACPartHelper::Initialize(LONG part_id, GUID library, GUID, GUID part, LONG,
                                   IUnknown* site, LONG, HGLOBAL data) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARPartSite> found;
  if (site == nullptr || FAILED(ComQuery(site, &found)) || !found) return E_INVALIDARG;
  site_ = std::move(found);
  part_id_ = part_id;
  part_guid_ = part;
  library_guid_ = library;
  if (!EnsurePartServices()) return E_FAIL;
  // Any failure while reading the block becomes E_FAIL, and the items added before the failure
  // stay in place.
  return SUCCEEDED(LoadPartGroupData(data)) ? S_OK : E_FAIL;
}

HRESULT ZKACPartHelper::ReleaseItems() {
  ModuleStateScope scope(ExtensionModuleState());
  // The list is emptied before the items are told. An item that calls back while its commands are
  // cleared therefore finds the list already empty.
  std::vector<ComPtr<IZARPartItem>> items = std::exchange(items_, {});
  for (const ComPtr<IZARPartItem>& item : items) item->ClearCommands();
  return S_OK;
}

HRESULT ZKACPartHelper::Refresh() {
  ModuleStateScope scope(ExtensionModuleState());
  // When IsPart() is false or the services cannot be had, there is nothing to refresh, and the
  // answer is still S_OK.
  if (!IsPart() || !EnsurePartServices()) return S_OK;
  const auto groups = ManagerGroups(services_.manager.Get());
  if (groups.empty()) return S_OK;
  bool renamed = false;
  // Removing a group's items changes the list, so each item of the list as it was is checked
  // once, unless an earlier removal took it already.
  const std::vector<ComPtr<IZARPartItem>> items = items_;
  for (const ComPtr<IZARPartItem>& item : items) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) continue;
    GUID group = GUID_NULL;
    if (FAILED(item->GetGUID(&group))) continue;
    IZARACGroupObj* found = FindPartGroup(groups, group);
    // When the manager no longer has a group, that group's items are removed and the stored block
    // is rewritten at once.
    if (found == nullptr) {
      RemoveGroupItem(group);
      PublishPartGroupData();
      continue;
    }
    Bstr name, shown;
    found->get_Name(name.Out());
    ComPtr<IZARPartNode> node;
    if (SUCCEEDED(ComQuery(item.Get(), &node))) node->GetName(shown.Out());
    // Names are compared ignoring ASCII case, so a change of case alone does not rename an item.
    if (!EqualsIgnoringAsciiCase(name.View(), shown.View())) {
      item->SetName(name.Get());
      renamed = true;
    }
  }
  // The container is refreshed only once after all renames, and only when the items were shown in
  // it.
  if (renamed && attached_) {
    if (ComPtr<IZARPartContainer> container = Container()) {
      container->Refresh(kRefreshArg1, kRefreshArg2);
    }
  }
  return S_OK;
}

HRESULT ZKACPartHelper::PartOperation8(LONG, VARIANT_BOOL* answer) {
  ModuleStateScope scope(ExtensionModuleState());
  if (answer == nullptr) return E_POINTER;
  *answer = VARIANT_FALSE;
  return S_OK;
}

// IZARPartItem

HRESULT ZKACPartHelper::InitItem(LONG part_id, BSTR name, GUID* group, IUnknown* owner,
                                 LONG fixed, GUID* library) {
  ModuleStateScope scope(ExtensionModuleState());
  // The name is copied into an owned string and the GUIDs are copied by value, a null pointer
  // giving GUID_NULL; any non-zero fixed counts as fixed.
  part_id_ = part_id;
  name_ = CopyOf(name);
  group_guid_ = group != nullptr ? *group : GUID_NULL;
  owner_ = owner;
  fixed_ = fixed != 0;
  library_guid_ = library != nullptr ? *library : GUID_NULL;
  return S_OK;
}

HRESULT ZKACPartHelper::ClearCommands() {
  ModuleStateScope scope(ExtensionModuleState());
  commands_.clear();
  return S_OK;
}

HRESULT ZKACPartHelper::IsEqualGUID(GUID* group) {
  ModuleStateScope scope(ExtensionModuleState());
  // S_FALSE, not an error, when the GUIDs differ or no GUID is given; RemoveGroupItem treats only
  // S_OK as a match.
  return group != nullptr && *group == group_guid_ ? S_OK : S_FALSE;
}

HRESULT ZKACPartHelper::GetGUID(GUID* group) {
  ModuleStateScope scope(ExtensionModuleState());
  // A null output answers E_FAIL rather than E_POINTER, and Refresh and GetPartRights skip any
  // item whose GUID cannot be read.
  if (group == nullptr) return E_FAIL;
  *group = group_guid_;
  return S_OK;
}

HRESULT ZKACPartHelper::IsFixed() {
  ModuleStateScope scope(ExtensionModuleState());
  return fixed_ ? S_OK : S_FALSE;
}

HRESULT ZKACPartHelper::RemoveGroup(GUID* group) {
  ModuleStateScope scope(ExtensionModuleState());
  // The block is republished even when no GUID is given, so the answer only says whether
  // publishing worked.
  if (group != nullptr) RemoveGroupItem(*group);
  return SUCCEEDED(PublishPartGroupData()) ? S_OK : E_FAIL;
}

HRESULT ZKACPartHelper::SetName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  name_ = CopyOf(name);
  return S_OK;
}

// IZARPartCreate

HRESULT ZKACPartHelper::EvaluatePart(GUID part, IUnknown* container, HGLOBAL data,
                                     LONG* rights) {
  ModuleStateScope scope(ExtensionModuleState());
  if (rights == nullptr) return E_POINTER;
  *rights = 0;
  // attached_ is cleared before Initialize, so the items loaded here never reach the container.
  attached_ = false;
  ComPtr<IZARPartContainer> items_container;
  if (container != nullptr) ComQuery(container, &items_container);
  // Only the part, the block and the container, which is passed as the site, matter here; the
  // other arguments are zero or GUID_NULL.
  const HRESULT initialized = Initialize(0, GUID_NULL, GUID_NULL, part, 0,
                                         items_container.Get(), 0, data);
  // Rights stay 0 when initialization fails, and also when computing the rights fails, which does
  // not change the answer.
  if (SUCCEEDED(initialized)) GetPartRights(rights);
  // Items hold this object: a failed load must not leave the ones it added behind.
  const HRESULT released = ReleaseItems();
  // An initialization failure outranks the release result, which is always S_OK.
  return FAILED(initialized) ? initialized : released;
}

// The group list and its data block

HRESULT ZKACPartHelper::LoadPartGroupData(HGLOBAL data) {
  PartGroupDataReader reader(data);
  uint32_t count = 0;
  if (!reader.ReadHeader(&count)) return E_FAIL;
  GUID admin = GUID_NULL;
  // The administrators group comes first whatever the block holds. If the manager cannot give its
  // GUID, GUID_NULL is looked up in its place.
  services_.manager->GetAdminGroupGuid(&admin);
  AddGroupItem(admin);
  // The count is only a claim: the loop ends at the block's end, and counts in 64 bits so that
  // the largest count cannot wrap.
  for (uint64_t i = 0; i < count; ++i) {
    GUID group = GUID_NULL;
    // A block that ends early fails the load, but the items read so far stay.
    if (!reader.ReadGroup(&group)) return E_FAIL;
    AddGroupItem(group);
  }
  return S_OK;
}

HRESULT ZKACPartHelper::AddGroupItem(const GUID& group) {
  ComPtr<IZARPartContainer> container = Container();
  if (!container || !EnsurePartServices()) return E_FAIL;
  IZARGatrix2* manager = services_.manager.Get();
  const auto groups = ManagerGroups(manager);
  if (groups.empty()) return E_FAIL;
  IZARACGroupObj* found = FindPartGroup(groups, group);
  // A group the manager does not know is skipped without error, so a stale GUID in the block drops
  // out at the next publish.
  if (found == nullptr) return S_OK;
  Bstr name;
  found->get_Name(name.Out());
  GUID admin = GUID_NULL;
  // Only the administrators group is fixed, and no item is fixed when that group's GUID cannot be
  // read.
  const bool fixed = SUCCEEDED(manager->GetAdminGroupGuid(&admin)) && admin == group;

  ComPtr<IZARPartItem> item;
  if (FAILED(CreateInProcess(CLSID_ZKACPartHelper, &item)) || !item) return E_FAIL;
  ComPtr<IUnknown> self;
  // The item is given this part's IUnknown as its owner.
  QueryInterface(IID_IUnknown, self.ReleaseAndGetVoidAddress());
  GUID item_group = group;
  GUID library = library_guid_;
  item->InitItem(part_id_, name.Get(), &item_group, self.Get(), fixed ? 1 : 0, &library);
  if (attached_) {
    GUID* group_ref = &item_group;
    // Only exactly S_OK counts; on any other answer the item's commands are cleared and the item
    // is not kept.
    if (container->AddItem(part_id_, item.Get(), &group_ref) != S_OK) {
      item->ClearCommands();
      return E_FAIL;
    }
  }
  items_.push_back(std::move(item));
  return S_OK;
}

void ZKACPartHelper::RemoveGroupItem(const GUID& group) {
  GUID wanted = group;
  std::vector<ComPtr<IZARPartItem>> removed;
  for (auto it = items_.begin(); it != items_.end();) {
    // Matching goes through each item's own IsEqualGUID, so every item of the group is removed,
    // not only the first.
    if ((*it)->IsEqualGUID(&wanted) == S_OK) {
      removed.push_back(std::move(*it));
      it = items_.erase(it);
    } else {
      ++it;
    }
  }
  // The list is settled before the container hears of it, so a container that asks the part
  // back sees the items as they now are.
  ComPtr<IZARPartContainer> container = attached_ ? Container() : nullptr;
  for (const ComPtr<IZARPartItem>& item : removed) {
    if (container) {
      LONG node_id = 0;
      ComPtr<IZARPartNode> node;
      if (SUCCEEDED(ComQuery(item.Get(), &node))) node->GetNodeId(&node_id);
      // Each removed item is taken out by its node id, which stays 0 when the item cannot be
      // asked; the container is refreshed once per removed item.
      container->RemoveItem(node_id);
      container->Refresh(kRefreshArg1, kRefreshArg2);
    }
    // Commands are cleared whether or not the container was told.
    item->ClearCommands();
  }
}

HRESULT ZKACPartHelper::PublishPartGroupData() {
  ComPtr<IZARPartSite> site = site_;
  // The administrators group is never stored: a part without it has nothing to publish.
  if (!site || items_.empty()) return E_FAIL;
  std::vector<GUID> groups;
  // The loop starts at 1 because index 0 holds the administrators group loaded first; items whose
  // GUID cannot be read are left out of the block.
  for (size_t i = 1; i < items_.size(); ++i) {
    GUID group = GUID_NULL;
    if (SUCCEEDED(items_[i]->GetGUID(&group))) groups.push_back(group);
  }
  HGLOBAL block = WritePartGroupData(groups);
  if (block == nullptr) return E_FAIL;
  Bstr description = BstrFromUtf8(LoadResourceString(IDS_PART_GROUP_DATA_DESCRIPTION));
  PartDataDescriptor descriptor{PartDataFormat, kPartDataKind, description.Get(), 0, block, 0, 0};
  // The data is set only when the site answers exactly S_OK for this part's format; otherwise
  // nothing is stored, and the answer is still S_OK.
  if (site->CheckPartData(GUID_NULL, GUID_NULL, part_guid_, PartDataFormat) == S_OK) {
    site->SetPartData(part_guid_, &descriptor);
  }
  // The block is freed here whether or not it was handed to the site.
  GlobalFree(block);
  return S_OK;
}

bool ZKACPartHelper::GetPartRights(LONG* rights) {
  *rights = 0;
  if (!EnsurePartServices()) return false;
  IZARGatrix2* manager = services_.manager.Get();
  const auto groups = ManagerGroups(manager);
  if (groups.empty()) return false;
  std::vector<IZARACGroupObj*> chosen;
  for (const ComPtr<IZARPartItem>& item : items_) {
    GUID group = GUID_NULL;
    if (FAILED(item->GetGUID(&group))) continue;
    // Items whose group the manager no longer has are left out of the merge.
    if (IZARACGroupObj* found = FindPartGroup(groups, group)) chosen.push_back(found);
  }
  ComPtr<IZARGatrix_Priv> priv;
  Bstr user;
  if (FAILED(ComQuery(manager, &priv)) || FAILED(priv->GetCurrentUser(user.Out()))) return false;
  // Rights are taken for the manager's current user, and an empty user name gives no rights.
  if (user.Length() == 0) return false;
  GUID perm_type = IZARACPermsKelvane::kIID;
  ComPtr<IUnknown> perms;
  // The manager merges the chosen groups' sets for that user into one IZARACPermsKelvane set; any
  // answer but exactly S_OK gives no rights.
  if (manager->GetPermsFromGroups(user.Get(), static_cast<LONG>(chosen.size()), chosen.data(),
                                  &perm_type, perms.GetAddressOf()) != S_OK) {
    return false;
  }
  ComPtr<IZARACPermsKelvane> set;
  if (FAILED(ComQuery(perms.Get(), &set))) return false;
  LONG computed = 0;
  // Bit 1 is CheckInOut, bit 2 is OverrideCheckout and bit 4 is DeleteDrawer; a set that grants
  // only the first and the third gives 5.
  if (Granted(set.Get(), &IZARACPermsKelvane::get_CheckInOut)) computed |= 1;
  if (Granted(set.Get(), &IZARACPermsKelvane::get_OverrideCheckout)) computed |= 2;
  if (Granted(set.Get(), &IZARACPermsKelvane::get_DeleteDrawer)) computed |= 4;
  *rights = computed;
  return true;
}
