// The user node's commands: their enabling, the delete with its refusals and confirmation, the
// password change through the manager, and the context menu with its join-group items built
// from the manager's groups.
#include "users_groups/user_node.h"

#include "idl/zar_ac_perms_lm_manager.h"
#include "manager/audit_writer.h"
#include "module/check_out_state.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/resources/menu.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "users_groups/record_identity.h"

namespace {

constexpr LONG kChangePassword = static_cast<LONG>(ID_CMD_CHANGE_PASSWORD);
constexpr LONG kMemberNone = static_cast<LONG>(ID_CMD_MEMBER_NONE);
constexpr LONG kNewUser = static_cast<LONG>(ID_CMD_NEW_USER);
constexpr LONG kFirstGroupItem = static_cast<LONG>(ID_CMD_DYNAMIC_FIRST);

// Help command topics, by the user's name.
constexpr LONG kAdminUserHelp = 3420;
constexpr LONG kEveryoneUserHelp = 3450;
constexpr LONG kUserHelp = 3430;

// The manager's authentication types: its own user list, or Windows accounts.
constexpr int kOwnUserList = 1;
constexpr int kWindowsAccounts = 2;
// The password dialog shows its messages, and the login user changes the password: nobody may
// pick another user.
constexpr LONG kChangePasswordFlags = 4;

bool AppendText(HMENU menu, UINT flags, UINT_PTR item, int text_id) {
  return AppendMenu(menu, flags, item, LoadResourceString(text_id).c_str()) != FALSE;
}

}  // namespace

LONG ZARACUser::CommandHelpTopic() {
  const std::string name = UserName();
  if (IsAdminUserName(name)) return kAdminUserHelp;
  if (IsBuiltInUserName(name)) return kEveryoneUserHelp;  // the other built-in user
  return kUserHelp;
}

bool ZARACUser::HandlesCommand(LONG command) const {
  switch (command) {
    case kChangePassword:
    case kCommandDelete:
    case kCommandRename:
    case kCommandProperties:
    case kCommandHelp:
    case kMemberNone:
      return true;
    default:
      return MenuEntryOf(menu_groups_, command) != nullptr;
  }
}

bool ZARACUser::CommandEnabled(LONG command) {
  switch (command) {
    case kChangePassword: return ChangePasswordEnabled();
    case kMemberNone: return state().EditAllowed();
    case kCommandDelete:
    case kCommandRename:
    case kCommandProperties:
    case kCommandHelp:
      return RenamableNavigatorNode::CommandEnabled(command);
    default:
      // A join item: the user may not join a group whose name one of her groups has.
      return state().EditAllowed() && !HasMirrorNamed(MenuEntryOf(menu_groups_, command)->name);
  }
}

HRESULT ZARACUser::RunCommand(LONG command) {
  switch (command) {
    case kChangePassword:
      ChangePassword();
      return S_FALSE;
    case kMemberNone: return S_FALSE;
    case kCommandDelete:
    case kCommandRename:
    case kCommandProperties:
    case kCommandHelp:
      return RenamableNavigatorNode::RunCommand(command);
    default:
      JoinGroup(static_cast<size_t>(command - kFirstGroupItem));
      return S_OK;
  }
}

bool ZARACUser::HasCommandText(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kNewUser;
}

HRESULT ZARACUser::DeleteCommand() { return RemoveUser(false); }

HRESULT ZARACUser::DeleteStale() {
  ModuleStateScope scope(ExtensionModuleState());
  return RemoveUser(true);
}

HRESULT ZARACUser::RemoveUser(bool stale) {
  ComPtr<ZARACUser> hold(this);
  const std::string name = UserName();
  if (IsCurrentUser(name)) {
    AfxMessageBox(LoadResourceString(IDS_LOGGED_IN_USER_DELETE_REFUSED), MB_OK | MB_ICONERROR);
    return S_OK;
  }
  if (IsReservedUserName(name)) {
    AfxMessageBox(LoadResourceString(IDS_RESERVED_USER_DELETE_REFUSED), MB_OK | MB_ICONERROR);
    return S_OK;
  }
  if (!state().ConfirmDelete(IDS_DELETE_USER_CONFIRM, IDS_DELETE_USER_CAPTION)) return S_OK;
  GUID guid{};
  RecordGuid(record_.Get(), &guid);
  Bstr held_name;
  if (record_) record_->get_Name(held_name.Out());
  // The list's Delete shuts this node down, which lets go of the list and the extension list.
  ComPtr<IGdxExtensions> extensions = node_state().extensions();
  ComPtr<IZARACUserListSink> list = list_;
  // A stale user goes by identity: the stream that dropped it may have given its name to another.
  ComPtr<IZARACUserListRemoval> removal;
  if (stale && SUCCEEDED(ComQuery(list.Get(), &removal))) {
    removal->RemoveUserNode(static_cast<IZARACUser_Priv*>(this));
  } else if (list) {
    list->Delete(held_name.Get());
  }
  ComPtr<IGdxExtPropNotify> notify;
  if (SUCCEEDED(ComQuery(extensions.Get(), &notify))) notify->ObjectDeleted(&guid);
  return S_OK;
}

bool ZARACUser::IsCurrentUser(std::string_view name) const {
  if (!node_state().manager_priv() || name.empty()) return false;
  Bstr current;
  node_state().manager_priv()->GetCurrentUser(current.Out());
  return EqualsIgnoringAsciiCase(Utf8FromBstr(current.Get()), name);
}

// Her own password needs ChangePassword, anybody else's ChangeAllPasswords; with the data set
// checked out elsewhere only a Windows account's password may change, as it is not kept here.
bool ZARACUser::ChangePasswordEnabled() {
  const NodeState& node = node_state();
  if (!node.manager() || !node.manager_priv()) return false;
  LONG check_out = 0;
  if (FAILED(node.manager_priv()->IsCheckedOut(&check_out))) return false;
  if (check_out != 0 && check_out != 1) {
    int auth_type = 0;
    if (FAILED(node.manager_priv()->GetSecurityProvider2(&auth_type)) ||
        auth_type != kWindowsAccounts) {
      return false;
    }
  }
  Bstr current;
  node.manager_priv()->GetCurrentUser(current.Out());
  GUID perm_type = IidOf<IZARACPermsLMManager>();
  ComPtr<IUnknown> perms;
  ComPtr<IZARACPermsLMManager> rights;
  if (node.manager()->GetPerms(current.Get(), &perm_type, perms.GetAddressOf()) != S_OK ||
      FAILED(ComQuery(perms.Get(), &rights))) {
    return false;
  }
  VARIANT_BOOL granted = VARIANT_FALSE;
  const HRESULT hr = IsCurrentUser(UserName()) ? rights->get_ChangePassword(&granted)
                                               : rights->get_ChangeAllPasswords(&granted);
  return SUCCEEDED(hr) && granted != VARIANT_FALSE;
}

void ZARACUser::ChangePassword() {
  const NodeState& node = node_state();
  ComPtr<IZARGatrix6> manager;
  if (!node.manager_priv() || FAILED(ComQuery(node.manager().Get(), &manager))) return;
  int auth_type = 0;
  if (FAILED(node.manager_priv()->GetSecurityProvider2(&auth_type))) return;
  Bstr user;
  Bstr domain;
  if (auth_type == kOwnUserList) {
    if (record_) record_->get_Name(user.Out());
  } else if (record_) {
    record_->get_SecureLoginName(user.Out());
    record_->get_SecureAuthority(domain.Out());
  }
  manager->ChangePassword2(user.Get(), domain.Get(), kChangePasswordFlags, node.window());
}

void ZARACUser::JoinGroup(size_t item) {
  // The menu's group is kept while the new membership reaches the lists.
  const MenuRecord<IZARACGroupObj> chosen = menu_groups_[item];
  ComPtr<ZARACUser> hold(this);
  AddGroupMirror(chosen.record.Get(), /*select=*/true);
  WriteAuditEntry(
      FormatResourceText(LoadResourceString(IDS_AUDIT_USER_JOINED_GROUP), {UserName(), chosen.name}),
      node_state().extensions().Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
}

void ZARACUser::ShowContextMenu(LONG x, LONG y) {
  const LONG check_out = ReadCheckOutState();
  if (check_out != node_state().check_out) RefreshNodes(check_out);

  // Byte order of the names: letter case counts, as it does for group names.
  menu_groups_ = SortedByName(ManagerGroups(node_state().manager().Get()));
  HMENU groups = MenuRecordsPopup(menu_groups_, IDS_NO_GROUP_ITEM);

  HMENU menu = CreatePopupMenu();
  AppendText(menu, MF_STRING, kCommandDelete, IDS_USER_MENU_DELETE);
  AppendText(menu, MF_STRING, kCommandRename, IDS_USER_MENU_RENAME);
  AppendText(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(groups), IDS_JOIN_GROUP_MENU);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendText(menu, MF_STRING, kChangePassword, IDS_LMM_NAME_CHANGE_PASSWORD);
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendText(menu, MF_STRING, kCommandProperties, IDS_USER_MENU_PROPERTIES);

  state().TrackMenu(NodeUnknown(), menu, x, y);
  DestroyMenu(menu);
}
