// The group list's indexes: groups by GUID, by folded name and by node, kept up to date as
// groups are added, loaded, reset, renamed and deleted, so that no look-up walks the list.
#include "users_groups/group_list.h"

#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "users_groups/group_obj.h"
#include "users_groups/membership_changes.h"

std::vector<ComPtr<ZARACGroupList::GroupLink>> ZARACGroupList::Groups() const {
  return groups_.Links();
}

uint64_t ZARACGroupList::Append(IZARACGroup_Priv* group) {
  // Append records only the node's identity. The GUID and name enter the indexes through Reindex,
  // so until then the group is found by node but not by GUID or name.
  Group entry;
  entry.link = GroupLink::Make(group);
  entry.identity = IdentityOf(group);
  const uint64_t order = groups_.Append(std::move(entry));
  // Each append and take-out moves the membership change count, which makes the member indexes
  // rebuild.
  NoteMembershipChange();
  return order;
}

void ZARACGroupList::Reindex(uint64_t order) {
  Group* group = groups_.Find(order);
  if (group == nullptr) return;
  GUID guid{};
  const HRESULT got_guid = GroupGuid(group->link->node(), &guid);
  // The GUID's HRESULT goes along with it, and the name is folded so that look-ups by name ignore
  // ASCII case.
  groups_.Index(order, got_guid, guid, LowerAscii(GroupName(group->link->node())));
}

void ZARACGroupList::ReindexRenamed() {
  for (uint64_t order : groups_.TakeRenamed()) Reindex(order);
}

LONG ZARACGroupList::OwnPropChanged(const GUID* object, LONG property_id) {
  // Only a change to a listed group's name property triggers a reindex; the 0 result means the
  // list takes no part in the change.
  if (const uint64_t* order = groups_.RenamedBy(object, property_id, ZARACGroupObj::kNameId)) {
    Reindex(*order);
  }
  return 0;
}

bool ZARACGroupList::TakeOut(uint64_t order, ComPtr<GroupLink>* link) {
  Group taken;
  if (!groups_.Erase(order, &taken)) return false;
  NoteMembershipChange();
  *link = taken.link;
  return true;
}

std::vector<uint64_t> ZARACGroupList::NamedLike(std::string_view name) {
  // Renames still pending are read again first, so the candidates reflect names stored after their
  // check.
  ReindexRenamed();
  const std::set<uint64_t>* orders = groups_.OrdersNamed(LowerAscii(name));
  return orders == nullptr ? std::vector<uint64_t>{}
                           : std::vector<uint64_t>(orders->begin(), orders->end());
}

ComPtr<ZARACGroupList::GroupLink> ZARACGroupList::FindByName(std::string_view name) {
  // An empty name never matches, not even a group whose name is empty.
  if (name.empty()) return nullptr;
  for (uint64_t order : NamedLike(name)) {
    const Group& group = groups_.at(order);
    // The current name is compared again, because the index may lag behind the record.
    if (EqualsIgnoringAsciiCase(GroupName(group.link->node()), name)) return group.link;
  }
  return nullptr;
}

bool ZARACGroupList::NameTaken(std::string_view name) { return FindByName(name) != nullptr; }
