// The user list's indexes and the look-ups they serve: users by GUID and by name (ASCII letters
// folded; the first in list order wins), kept up to date as users are added, loaded, renamed and
// deleted. Look-ups inside the extension go through them, never through a capped copy of the
// list.
#include "users_groups/user_list.h"

#include "platform/automation/bstr.h"
#include "platform/text/ascii_case.h"
#include "users_groups/user_node.h"

namespace {

// A null BSTR becomes an empty view; SysStringLen of null is 0, so the length always matches the
// text.
std::u16string_view ViewOf(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

// A null record gives S_FALSE and leaves *user as the caller set it; otherwise the ComPtr copy
// adds a reference and Detach hands that counted reference to the caller.
HRESULT Hand(IZARACUserObj* record, IZARACUserObj** user) {
  if (record == nullptr) return S_FALSE;
  *user = ComPtr<IZARACUserObj>(record).Detach();
  return S_OK;
}

}  // namespace

// Only ASCII letters are lowered, so "Ann" and "ANN" share a name key while other letters stay
// distinct.
std::u16string ZARACUserList::Folded(std::u16string_view name) { return LowerAscii(name); }

// For a node not yet initialized; Adopt alone is for one that was.
uint64_t ZARACUserList::Append(IZARACUser_Priv* node, const GUID* guid) {
  InitializeUser(node);
  return Adopt(node, guid);
}

uint64_t ZARACUserList::Adopt(IZARACUser_Priv* node, const GUID* guid) {
  User entry;
  entry.link = UserLink::Make(node);
  entry.identity = IdentityOf(node);
  // Nodes of another class are counted so that ChildrenShowing can tell when narrowing to one node
  // is sound.
  entry.own_class = dynamic_cast<ZARACUser*>(node) != nullptr;
  if (!entry.own_class) ++foreign_users_;
  const uint64_t order = users_.Append(std::move(entry));
  // The entry must be in the list before Reindex, which finds it by its order.
  Reindex(order, guid);
  return order;
}

void ZARACUserList::InitializeUser(IZARACUser_Priv* node) {
  const NodeState& state = node_state();
  node->Initialize(state.window(), state.framework().Get(), state.extensions().Get(), NodeUnknown());
}

void ZARACUserList::Reindex(uint64_t order, const GUID* guid) {
  User* user = users_.Find(order);
  if (user == nullptr) return;
  // The old keys come out first, so a renamed or reloaded user is not found under its former GUID
  // or name.
  users_.Unindex(order);
  // Cleared before the call so that a failing GetUserObject leaves no stale record behind.
  user->record = nullptr;
  user->link->node()->GetUserObject(user->record.GetAddressOf());
  GUID read{};
  // A GUID passed in wins; otherwise the record's own is read, and when neither exists the entry
  // is indexed without a GUID.
  if (guid == nullptr && user->record && SUCCEEDED(UserGuid(user->record.Get(), &read))) {
    guid = &read;
  }
  Bstr name;
  if (user->record) user->record->get_Name(name.Out());
  const std::u16string folded = Folded(name.View());
  // An empty name is left out of the name index, matching FindByName's answer of null for an empty
  // name.
  users_.Index(order, guid, folded.empty() ? nullptr : &folded);
}

bool ZARACUserList::TakeOut(uint64_t order, ComPtr<UserLink>* link) {
  User taken;
  if (!users_.Erase(order, &taken)) return false;
  // Keeps foreign_users_ in step with the increment in Adopt.
  if (!taken.own_class) --foreign_users_;
  *link = taken.link;
  return true;
}

NodeList ZARACUserList::ChildrenShowing(const GUID* object) {
  // With any foreign user, a null object or a GUID no user holds, every child is returned.
  const User* user = object != nullptr && foreign_users_ == 0 ? FindByGuid(*object) : nullptr;
  if (user == nullptr) return ChildNodes();
  return {ComPtr<NodeLink>(user->link)};
}

const ZARACUserList::User* ZARACUserList::FindByGuid(const GUID& guid) const {
  const uint64_t* order = users_.OrderOfGuid(guid);
  return order == nullptr ? nullptr : &users_.at(*order);
}

const ZARACUserList::User* ZARACUserList::FindByName(std::u16string_view name) const {
  if (name.empty()) return nullptr;
  const std::set<uint64_t>* orders = users_.OrdersNamed(Folded(name));
  // Several users may fold to one key; the set's first order is the earliest in list order.
  return orders == nullptr || orders->empty() ? nullptr : &users_.at(*orders->begin());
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
  // A null GUID is simply not found rather than an error.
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
  // Only both empty is refused; with one empty, users whose field is empty can still match.
  if (wanted_domain.empty() && wanted_account.empty()) return S_FALSE;
  // Mappings change without a notice the list could index by, and are rare: a scan.
  for (const auto& [order, entry] : users_) {
    if (!entry.record) continue;
    Bstr login;
    Bstr authority;
    entry.record->get_SecureLoginName(login.Out());
    entry.record->get_SecureAuthority(authority.Out());
    // Both parts compare with ASCII case folded; the first matching user in list order is handed
    // back.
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
