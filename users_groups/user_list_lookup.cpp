// The user list's indexes and the look-ups they serve: users by GUID and by name (ASCII letters
// folded; the first in list order wins), kept up to date as users are added, loaded, renamed and
// deleted. Look-ups inside the extension go through them, never through a capped copy of the
// list.
#include "users_groups/user_list.h"

#include "platform/automation/bstr.h"
#include "platform/text/ascii_case.h"

namespace {

std::u16string_view ViewOf(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

HRESULT Hand(IZARACUserObj* record, IZARACUserObj** user) {
  if (record == nullptr) return S_FALSE;
  *user = ComPtr<IZARACUserObj>(record).Detach();
  return S_OK;
}

}  // namespace

std::u16string ZARACUserList::Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& unit : folded) unit = FoldAsciiLower(unit);
  return folded;
}

uint64_t ZARACUserList::Append(IZARACUser_Priv* node, const GUID* guid) {
  InitializeUser(node);
  return Adopt(node, guid);
}

uint64_t ZARACUserList::Adopt(IZARACUser_Priv* node, const GUID* guid) {
  const uint64_t order = next_order_++;
  users_[order].link = UserLink::Make(node);
  Reindex(order, guid);
  return order;
}

void ZARACUserList::InitializeUser(IZARACUser_Priv* node) {
  const NodeState& state = node_state();
  node->Initialize(state.window, state.framework.Get(), state.extensions.Get(), NodeUnknown());
}

void ZARACUserList::Reindex(uint64_t order, const GUID* guid) {
  auto found = users_.find(order);
  if (found == users_.end()) return;
  Unindex(order);
  User& user = found->second;
  user.record = nullptr;
  user.link->node()->GetUserObject(user.record.GetAddressOf());
  user.has_guid = guid != nullptr || (user.record && SUCCEEDED(UserGuid(user.record.Get(),
                                                                        &user.guid)));
  if (guid != nullptr) user.guid = *guid;
  // A GUID held by another user stays that user's; loads refuse such streams.
  if (user.has_guid) user.has_guid = by_guid_.emplace(user.guid, order).second;
  Bstr name;
  if (user.record) user.record->get_Name(name.Out());
  user.folded_name = Folded(name.View());
  if (!user.folded_name.empty()) by_name_[user.folded_name].insert(order);
}

void ZARACUserList::Unindex(uint64_t order) {
  auto found = users_.find(order);
  if (found == users_.end()) return;
  User& user = found->second;
  if (user.has_guid) {
    auto guid = by_guid_.find(user.guid);
    if (guid != by_guid_.end() && guid->second == order) by_guid_.erase(guid);
    user.has_guid = false;
  }
  if (!user.folded_name.empty()) {
    auto name = by_name_.find(user.folded_name);
    if (name != by_name_.end()) {
      name->second.erase(order);
      if (name->second.empty()) by_name_.erase(name);
    }
    user.folded_name.clear();
  }
}

bool ZARACUserList::TakeOut(uint64_t order, ComPtr<UserLink>* link) {
  auto found = users_.find(order);
  if (found == users_.end()) return false;
  Unindex(order);
  *link = found->second.link;
  users_.erase(found);
  return true;
}

const ZARACUserList::User* ZARACUserList::FindByGuid(const GUID& guid) const {
  auto found = by_guid_.find(guid);
  return found == by_guid_.end() ? nullptr : &users_.at(found->second);
}

const ZARACUserList::User* ZARACUserList::FindByName(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  auto found = by_name_.find(Folded(name));
  if (found == by_name_.end() || found->second.empty()) return nullptr;
  return &users_.at(*found->second.begin());
}

HRESULT ZARACUserList::FindUserByName(BSTR name, IZARACUserObj** user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  const User* found = FindByName(ViewOf(name));
  return Hand(found ? found->record.Get() : nullptr, user);
}

HRESULT ZARACUserList::FindUserByGuid(const GUID* guid, IZARACUserObj** user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  if (guid == nullptr) return S_FALSE;
  const User* found = FindByGuid(*guid);
  return Hand(found ? found->record.Get() : nullptr, user);
}

HRESULT ZARACUserList::FindUserByAccount(BSTR domain, BSTR account, IZARACUserObj** user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (user == nullptr) return E_POINTER;
  *user = nullptr;
  const std::u16string_view wanted_domain = ViewOf(domain);
  const std::u16string_view wanted_account = ViewOf(account);
  if (wanted_domain.empty() && wanted_account.empty()) return S_FALSE;
  // Mappings change without a notice the list could index by, and are rare: a scan.
  for (const auto& [order, entry] : users_) {
    if (!entry.record) continue;
    Bstr login;
    Bstr authority;
    entry.record->get_SecureLoginName(login.Out());
    entry.record->get_SecureAuthority(authority.Out());
    if (EqualsIgnoringAsciiCase(login.View(), wanted_account) &&
        EqualsIgnoringAsciiCase(authority.View(), wanted_domain)) {
      return Hand(entry.record.Get(), user);
    }
  }
  return S_FALSE;
}

HRESULT ZARACUserList::GetUserCount(LONG* count) {
  ModuleStateScope scope(ExtensionModuleState());
  if (count == nullptr) return E_POINTER;
  *count = static_cast<LONG>(users_.size());
  return S_OK;
}
