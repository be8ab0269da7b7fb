// The part helper's context menus and commands, and the checks that enable them.
#include "hostapi/gdx_storage.h"
#include "hostapi/library_part_item.h"
#include "idl/zar_ac_perms_kelvane.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_guid_identification.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/resource_strings.h"
#include "permissions/part_helper.h"
#include "platform/automation/utf.h"
#include "platform/resources/menu.h"
#include "platform/resources/module_state.h"
#include "resources/ids.h"

namespace {

// Group i of the menus gets the add id kAddFirst + i and the remove id kRemoveFirst + i, so one
// offset ties both entries to the same group.
constexpr LONG kAddFirst = static_cast<LONG>(ID_CMD_PART_ADD_GROUP_FIRST);
constexpr LONG kRemoveFirst = static_cast<LONG>(ID_CMD_PART_REMOVE_GROUP_FIRST);
// Each range has room for every group a menu lists.
constexpr LONG kRangeSize = kRemoveFirst - kAddFirst;
// FillGroupMenus keeps at most kMaxPartGroups groups, so the largest offset is kMaxPartGroups - 1.
// The assert keeps that offset below kRangeSize, which means no add id can reach kRemoveFirst.
static_assert(kRangeSize > kMaxPartGroups);

// The add range runs up to kRemoveFirst, which is exactly kRangeSize ids because kRangeSize =
// kRemoveFirst - kAddFirst. The remove range is the same size.
bool IsAddCommand(LONG command) { return command >= kAddFirst && command < kRemoveFirst; }
bool IsRemoveCommand(LONG command) {
  return command >= kRemoveFirst && command < kRemoveFirst + kRangeSize;
}
// Both the item menu's single entry and the host's delete command remove this item's own group
// from its part.
bool IsRemoveItemCommand(LONG command) {
  return command == static_cast<LONG>(ID_CMD_PART_REMOVE_GROUP) ||
         command == static_cast<LONG>(ID_CMD_DELETE);
}

}  // namespace

// A group item gets a one-entry menu. A part gets an add submenu and a remove submenu, both
// listing the manager's groups. The popup is handed out through *menu and not destroyed here.
HRESULT ZKACPartHelper::GetContextMenu(LONG, HMENU* menu) {
  ModuleStateScope scope(ExtensionModuleState());
  if (menu == nullptr) return E_POINTER;
  *menu = nullptr;
  HMENU popup = CreatePopupMenu();
  if (popup == nullptr) return S_FALSE;
  if (!IsPart()) {
    AppendMenu(popup, MF_STRING, ID_CMD_PART_REMOVE_GROUP,
               LoadResourceString(IDS_PART_REMOVE_GROUP).c_str());
    *menu = popup;
    return S_OK;
  }
  HMENU add_menu = CreatePopupMenu();
  HMENU remove_menu = CreatePopupMenu();
  // If only one submenu could be made, it is destroyed together with the popup. The caller then
  // gets S_FALSE and a null menu.
  if (add_menu == nullptr || remove_menu == nullptr) {
    if (add_menu != nullptr) DestroyMenu(add_menu);
    if (remove_menu != nullptr) DestroyMenu(remove_menu);
    DestroyMenu(popup);
    return S_FALSE;
  }
  FillGroupMenus(add_menu, remove_menu);
  // A submenu appended with MF_POPUP belongs to the popup from then on, so destroying the popup
  // also destroys both submenus.
  AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(add_menu),
             LoadResourceString(IDS_PART_ADD_GROUP_MENU).c_str());
  AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(remove_menu),
             LoadResourceString(IDS_PART_REMOVE_GROUP_MENU).c_str());
  *menu = popup;
  return S_OK;
}

void ZKACPartHelper::FillGroupMenus(HMENU add_menu, HMENU remove_menu) {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  // Without services the list stays empty, so each menu shows only the no-groups entry.
  if (EnsurePartServices()) groups = ManagerGroups(services_.manager.Get());
  // For example, with 1500 groups only the first 1024 are listed.
  if (groups.size() > static_cast<size_t>(kMaxPartGroups)) groups.resize(kMaxPartGroups);
  // The placeholder takes the first id of each range, but this fill records no command entry for
  // it. Choosing it therefore fails at CommandGroup, and OnCommand answers S_FALSE.
  if (groups.empty()) {
    const std::string none = LoadResourceString(IDS_PART_NO_GROUPS);
    AppendMenu(add_menu, MF_STRING, kAddFirst, none.c_str());
    AppendMenu(remove_menu, MF_STRING, kRemoveFirst, none.c_str());
    return;
  }
  // Both menus list every group; the command states tell which entries apply. A group whose
  // GUID cannot be had keeps its ids, so ids follow the manager's order.
  for (size_t i = 0; i < groups.size(); ++i) {
    ComPtr<IZARGUIDIdentification> identification;
    GUID group = GUID_NULL;
    if (FAILED(ComQuery(groups[i].Get(), &identification)) ||
        FAILED(identification->GetGUID(&group))) {
      continue;
    }
    const LONG offset = static_cast<LONG>(i);
    // The GUID is kept as text under both ids, and CommandGroup parses it back. For example, group
    // 3 maps kAddFirst + 3 and kRemoveFirst + 3 to the same string. Each fill overwrites only the
    // ids it uses.
    const std::u16string text = FormatGuidWide(group);
    commands_[static_cast<uint32_t>(kAddFirst + offset)] = text;
    commands_[static_cast<uint32_t>(kRemoveFirst + offset)] = text;
    Bstr name;
    groups[i]->get_Name(name.Out());
    const std::string shown = Utf8FromBstr(name.Get());
    AppendMenu(add_menu, MF_STRING, static_cast<UINT_PTR>(kAddFirst + offset), shown.c_str());
    AppendMenu(remove_menu, MF_STRING, static_cast<UINT_PTR>(kRemoveFirst + offset),
               shown.c_str());
  }
}

// Looks up this part's item in the library folder by a name built from library_guid_. Any failure
// in the lookup or in reading the state counts as not checked out.
bool ZKACPartHelper::IsPartCheckedOut() {
  if (!EnsurePartServices()) return false;
  Bstr folder(kLibraryPartFolder);
  Bstr file(LibraryPartItemName(library_guid_));
  ComPtr<IGdxStorageItem> item;
  if (services_.library->GetItem(folder.Get(), file.Get(), item.GetAddressOf()) != S_OK || !item) {
    return false;
  }
  LONG state = kGdxNotCheckedOut;
  if (item->GetCheckOutState(&state) != S_OK) return false;
  // The host keeps a part's data only for the holder on this machine: an edit held elsewhere
  // would show and then be lost.
  return state == kGdxCheckedOutByMe;
}

bool ZKACPartHelper::CanEditGroupList() {
  if (!IsPartCheckedOut()) return false;
  // IsPartCheckedOut returns true only after EnsurePartServices succeeded, so the manager is set
  // here.
  IZARGatrix2* manager = services_.manager.Get();
  ComPtr<IZARGatrix_Priv> priv;
  Bstr user;
  if (FAILED(ComQuery(manager, &priv)) || FAILED(priv->GetCurrentUser(user.Out()))) return false;
  // Asked with an empty name too: the built-in administrator's login gives none.
  GUID perm_type = IZARACPermsKelvane::kIID;
  ComPtr<IUnknown> perms;
  if (FAILED(manager->GetPerms(user.Get(), &perm_type, perms.GetAddressOf())) || !perms) {
    return false;
  }
  ComPtr<IZARACPermsKelvane> set;
  VARIANT_BOOL edit = VARIANT_FALSE;
  return SUCCEEDED(ComQuery(perms.Get(), &set)) && SUCCEEDED(set->get_EditGroupList(&edit)) &&
         edit != VARIANT_FALSE;
}

bool ZKACPartHelper::CommandGroup(LONG command, GUID* group) const {
  const auto found = commands_.find(static_cast<uint32_t>(command));
  if (found == commands_.end()) return false;
  // Parses the text that FillGroupMenus stored. A string that fails to parse counts as no group.
  return SUCCEEDED(CLSIDFromString(found->second.c_str(), group));
}

// Asks each item through its own IsEqualGUID. The first match decides the answer, and `fixed` is
// read from that same item.
bool ZKACPartHelper::IsGroupAssigned(const GUID& group, bool* fixed) {
  GUID wanted = group;
  for (const ComPtr<IZARPartItem>& item : items_) {
    if (item->IsEqualGUID(&wanted) != S_OK) continue;
    if (fixed != nullptr) *fixed = item->IsFixed() == S_OK;
    return true;
  }
  return false;
}

// An id with no recorded group counts as enabled here, but OnCommand still refuses it.
// ID_CMD_DELETE and every other command reach the last return and show as enabled.
bool ZKACPartHelper::IsCommandEnabled(LONG command) {
  if (command == static_cast<LONG>(ID_CMD_PART_REMOVE_GROUP)) {
    return !fixed_ && CanEditGroupList();
  }
  GUID group = GUID_NULL;
  if (IsAddCommand(command)) {
    if (!CanEditGroupList()) return false;
    return !CommandGroup(command, &group) || !IsGroupAssigned(group);
  }
  if (IsRemoveCommand(command)) {
    if (!CanEditGroupList()) return false;
    bool fixed = false;
    return !CommandGroup(command, &group) || (IsGroupAssigned(group, &fixed) && !fixed);
  }
  return true;
}

HRESULT ZKACPartHelper::OnCommand(LONG command) {
  ModuleStateScope scope(ExtensionModuleState());
  // The part may drop this item while it runs.
  ComPtr<IZKACPartHelper> keep(this);
  if (IsRemoveItemCommand(command)) {
    // Only an unfixed group item whose user may edit the list removes itself, and it does so by
    // asking its owning part to drop its group.
    if (IsPart() || fixed_ || !CanEditGroupList()) return S_FALSE;
    ComPtr<IZARPartItem> part;
    if (FAILED(ComQuery(owner_.Get(), &part))) return S_FALSE;
    GUID group = group_guid_;
    return part->RemoveGroup(&group);
  }
  // Commands outside both ranges are not handled and answer S_OK.
  if (!IsAddCommand(command) && !IsRemoveCommand(command)) return S_OK;
  // Each command checks its enabling again: a stale menu changes nothing.
  GUID group = GUID_NULL;
  if (!IsPart() || !CommandGroup(command, &group) || !IsCommandEnabled(command)) return S_FALSE;
  if (IsAddCommand(command)) {
    if (HRESULT hr = AddGroupItem(group); FAILED(hr)) return hr;
  } else {
    RemoveGroupItem(group);
  }
  // The group list is published only after a change succeeds; a failed add returns first.
  return PublishPartGroupData();
}

// Makes a new command UI object on each call. The object is never checked, and it is enabled
// exactly when IsCommandEnabled allows the command. If the object cannot be made or queried, that
// error is returned and *state stays null.
HRESULT ZKACPartHelper::OnUpdateCommandUI(LONG command, IUnknown** state) {
  ModuleStateScope scope(ExtensionModuleState());
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  ComPtr<IUnknown> made;
  if (HRESULT hr = CreateInProcess(CLSID_ZARCommandUI, &made); FAILED(hr)) return hr;
  ComPtr<IZARCommandUI> ui;
  if (HRESULT hr = ComQuery(made.Get(), &ui); FAILED(hr)) return hr;
  ui->SetEnabled(1);
  ui->SetChecked(0);
  if (!IsCommandEnabled(command)) ui->SetEnabled(0);
  *state = made.Detach();
  return S_OK;
}
