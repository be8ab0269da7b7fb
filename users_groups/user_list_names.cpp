// The user list's name rules and the new user of the command and of the import: which names a
// user may take, the default and Windows-derived names, and the steps that make the user.
#include "users_groups/user_list.h"

#include <algorithm>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_user_password_check.h"
#include "manager/new_password_dialog.h"
#include "module/create_in_process.h"
#include "module/manager_lists.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

constexpr char kNewUserPrompt[] = "Please enter a password.";

// Removes every `character` from `name`; true when there was one.
bool RemoveAll(std::u16string* name, char16_t character) {
  const auto end = std::remove(name->begin(), name->end(), character);
  if (end == name->end()) return false;
  name->erase(end, name->end());
  return true;
}

}  // namespace

ZARACUserList::NameProblem ZARACUserList::CheckName(BSTR name) const {
  const std::string text = Utf8FromBstr(name);
  if (!IsNameText(text)) return NameProblem::kCharacters;
  // Only name characters are left, one byte each.
  if (text.size() > kMaxNameLength) return NameProblem::kLength;
  if (IsNameInUse(std::u16string_view(name ? name : u"", SysStringLen(name)))) {
    return NameProblem::kTaken;
  }
  return NameProblem::kNone;
}

bool ZARACUserList::IsNameInUse(std::u16string_view name) const {
  if (name.empty()) return false;
  // The reserved name is never free, whether or not a user holds it.
  return FindByName(name) != nullptr || IsReservedUserName(Utf16ToUtf8(name));
}

HRESULT ZARACUserList::CanChangeName(GUID*, BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  const std::string caption = LoadResourceString(IDS_USER_CAPTION);
  // The user that asks counts too: a change of letter case alone is refused.
  switch (CheckName(name)) {
    case NameProblem::kNone:
      return S_OK;
    case NameProblem::kLength:
      Warn(LoadResourceString(IDS_USER_NAME_LENGTH), caption);
      return E_FAIL;
    case NameProblem::kCharacters:
      // A long name of other characters is too long before it is badly written.
      Warn(LoadResourceString(SysStringLen(name) > kMaxNameLength ? IDS_USER_NAME_LENGTH
                                                                  : IDS_USER_NAME_CHARACTERS),
           caption);
      return E_FAIL;
    case NameProblem::kTaken:
      Warn(FormatResourceText(LoadResourceString(IDS_USER_NAME_TAKEN), {Utf8FromBstr(name)}),
           caption);
      return E_FAIL;
  }
  return E_FAIL;
}

HRESULT ZARACUserList::CanUseName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  return CanChangeName(nullptr, name) == S_OK ? S_OK : S_FALSE;
}

std::u16string ZARACUserList::MakeUniqueName(std::u16string_view name) const {
  for (int n = 0; n < 100; ++n) {
    const size_t keep = n < 10 ? 19 : 18;
    std::u16string candidate(name.substr(0, keep));
    for (char c : std::to_string(n)) candidate.push_back(static_cast<char16_t>(c));
    if (!IsNameInUse(candidate)) return candidate;
  }
  return std::u16string(name);
}

std::u16string ZARACUserList::WindowsProposal(std::u16string_view windows_name,
                                              const OutputPane& pane) {
  std::u16string name(windows_name);
  for (char16_t character : {u'-', u'.'}) {
    const std::u16string before = name;
    if (!RemoveAll(&name, character)) continue;
    pane.Line(FormatResourceText(LoadResourceString(IDS_WINDOWS_NAME_CHARACTER_REMOVED),
                                 {Utf16ToUtf8(before), Utf16ToUtf8(name)}));
    ++changed_names_;
  }
  if (name.size() < kMaxNameLength) return name;
  const std::u16string cut = name.substr(0, kMaxNameLength);
  pane.Line(FormatResourceText(LoadResourceString(IDS_WINDOWS_NAME_CUT),
                               {Utf16ToUtf8(name), Utf16ToUtf8(cut)}));
  ++changed_names_;
  return MakeUniqueName(cut);
}

bool ZARACUserList::AsksPassword(LONG* minimum) const {
  *minimum = 0;
  IZARGatrix_Priv* manager = node_state().manager_priv().Get();
  if (manager == nullptr || FAILED(manager->GetMinimumPasswordLength(minimum))) *minimum = 0;
  if (*minimum == 0) return false;
  Bstr provider;
  manager->GetSecurityProvider(provider.Out());
  return EqualsIgnoringAsciiCase(Utf8FromBstr(provider.Get()),
                                 LoadResourceString(IDS_PROVIDER_OWN_USERS));
}

HRESULT ZARACUserList::CheckNewUser(IZARACUser_Priv* node, BSTR name, BSTR password,
                                    bool show) {
  if (show ? CanChangeName(nullptr, name) != S_OK : CheckName(name) != NameProblem::kNone) {
    return ZAR_E_USER_EXISTS;
  }
  if (SysStringLen(password) == 0) return S_OK;
  // The record's own checks, asked before anything is stored: a user is made whole or not at all.
  ComPtr<IZARACUserObj> record;
  ComPtr<IZARUserPasswordCheck> check;
  if (FAILED(node->GetUserObject(record.GetAddressOf())) || !record ||
      FAILED(ComQuery(record.Get(), &check)) ||
      check->CheckNewPassword(password, show ? VARIANT_TRUE : VARIANT_FALSE) != S_OK) {
    return ZAR_E_USER_PASSWORD;
  }
  return S_OK;
}

HRESULT ZARACUserList::AskMapped(BSTR domain, BSTR account) const {
  IZARGatrix* manager = node_state().manager().Get();
  if (manager == nullptr) return S_FALSE;
  // In and out: the manager may hand back another text in place of the copy.
  BSTR copy = account ? SysAllocStringLen(account, SysStringLen(account)) : nullptr;
  const HRESULT mapped = manager->IsRemoteUserOnLocal(domain, &copy);
  SysFreeString(copy);
  return mapped;
}

HRESULT ZARACUserList::NewUser(BSTR windows_name, BSTR domain) {
  if (users_.size() >= kMaxUsers) {
    Warn(FormatResourceText("%s%d", {LoadResourceString(IDS_TOO_MANY_USERS),
                                     static_cast<int>(kMaxUsers - 1)}),
         LoadResourceString(IDS_USERS_CAPTION));
    return E_FAIL;
  }
  ComPtr<IZARACUser_Priv> node;
  if (FAILED(CreateInProcess(CLSID_ZARACUser, &node)) || !node) return E_FAIL;
  const OutputPane pane = OpenPane();
  const bool from_windows = windows_name != nullptr;
  const std::u16string_view windows(windows_name ? windows_name : u"",
                                    SysStringLen(windows_name));

  // Default names count on past the ones taken; among one more numbers than there are names in
  // use one is free, so a manager that keeps answering "mapped" cannot hold the loop.
  std::u16string name;
  for (size_t tries = 0;; ++tries) {
    if (!from_windows && tries > users_.size() + 1) return E_FAIL;
    name = from_windows ? WindowsProposal(windows, pane)
                        : Utf8ToUtf16(FormatResourceText(
                              LoadResourceString(IDS_NEW_USER_NAME), {++new_user_counter_}));
    const HRESULT mapped = AskMapped(domain, windows_name);
    if (mapped != S_OK && mapped != S_FALSE) return E_FAIL;
    const bool in_use = IsNameInUse(name);
    if (!in_use && mapped == S_FALSE) break;
    if (!from_windows) continue;
    if (in_use && SysStringLen(windows_name) != 0 && SysStringLen(domain) != 0) {
      pane.Line(FormatResourceText(LoadResourceString(IDS_USER_NAME_TAKEN), {Utf16ToUtf8(name)}));
      ++skipped_accounts_;
    } else if (mapped == S_OK) {
      pane.Line(FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_MAPPED),
                                   {Utf16ToUtf8(windows)}));
      ++skipped_accounts_;
    }
    return S_FALSE;
  }

  Bstr user_name(name);
  Bstr password;
  LONG minimum = 0;
  if (AsksPassword(&minimum)) {
    ComPtr<IZARACUserList_Priv2> checker(static_cast<IZARACUserList_Priv2*>(this));
    NewPasswordDlg dialog(Utf16ToUtf8(name), true, minimum, kNewUserPrompt, checker.Get(),
                          nullptr);
    if (dialog.DoModal() != IDOK) return S_FALSE;
    user_name = BstrFromUtf8(dialog.user_name());
    password = BstrFromUtf8(dialog.password());
  }

  // The node's record answers the password check, so the node is initialized first; it joins
  // the list only once every check has passed.
  InitializeUser(node.Get());
  if (CheckNewUser(node.Get(), user_name.Get(), password.Get(), true) != S_OK) {
    node->Shutdown();
    if (from_windows) ++skipped_accounts_;
    return S_FALSE;
  }
  Audit(IDS_AUDIT_USER_ADDED, Utf8FromBstr(user_name.Get()));
  node->SetName(user_name.Get());
  if (!password.IsNull()) node->SetPassword(password.Get());
  if (from_windows) {
    node->PutSecureLoginName(windows_name);
    node->PutSecureAuthority(domain);
  }
  const uint64_t order = Adopt(node.Get());
  NodeState& shown = this->state();
  if (shown.children_added) {
    users_.at(order).link->AddToNavigator(shown.tab, shown.node_id, shown.image_list);
  } else if (shown.tab != 0) {
    shown.AddChildren(ChildNodes());
  }
  RefreshNodes(shown.check_out);
  JoinEveryoneGroup(node.Get());
  node->Select();
  // The user names the new user in place.
  ComPtr<IZARCommand> command;
  if (SUCCEEDED(ComQuery(node.Get(), &command))) command->OnCommand(kCommandRename);
  return S_OK;
}

void ZARACUserList::JoinEveryoneGroup(IZARACUser_Priv* node) {
  IZARGatrix* manager = node_state().manager().Get();
  if (manager == nullptr) return;
  GUID user{};
  ComPtr<IZARACUserObj> record;
  if (SUCCEEDED(node->GetUserObject(record.GetAddressOf())) && record) UserGuid(record.Get(), &user);
  for (const ComPtr<IZARACGroupObj>& group : ManagerGroups(manager)) {
    Bstr name;
    group->get_Name(name.Out());
    if (!IsEveryoneGroupName(Utf8FromBstr(name.Get()))) continue;
    ComPtr<IZARGUIDIdentification> identification;
    GUID guid{};
    if (FAILED(ComQuery(group.Get(), &identification)) ||
        FAILED(identification->GetGUID(&guid))) {
      continue;
    }
    node->UserAddedToGroup(&guid, &user);
    return;
  }
}
