// The group list's indexes of its groups' members, which the groups' own Users nodes hold: the
// groups of each member's user GUID, so that a notice about a user reaches only the groups that
// show that user; and the groups of each member name, which answers the permission query without
// asking every group through COM. Both are read again whenever a membership, the list or (for
// names) a user's name may have changed, and used only while every group and its parts are of
// the extension's own classes, whose answers they repeat.
#include <algorithm>

#include "platform/automation/bstr.h"
#include "platform/text/ascii_case.h"
#include "users_groups/group_list.h"
#include "users_groups/group_node.h"
#include "users_groups/membership_changes.h"
#include "users_groups/user_list_shadow.h"
#include "users_groups/user_obj.h"

namespace {

// The group's Users node when the group and both its nodes are the extension's own and every
// member node is too; null otherwise. `*sets` is the group's Permissions node, null for none.
ZARACUserListShadow* OwnParts(IZARACGroup_Priv* node, MergeableSets** sets, bool* own) {
  *sets = nullptr;
  *own = false;
  auto* group = dynamic_cast<ZARACGroup*>(node);
  if (group == nullptr) return nullptr;
  auto* members = dynamic_cast<ZARACUserListShadow*>(group->users_node());
  if (group->perms_node() != nullptr) *sets = dynamic_cast<MergeableSets*>(group->perms_node());
  if ((group->users_node() != nullptr && (members == nullptr || !members->OwnMemberNodes())) ||
      (group->perms_node() != nullptr && *sets == nullptr)) {
    return nullptr;
  }
  *own = true;
  return members;
}

}  // namespace

bool ZARACGroupList::IndexMemberGuids() {
  if (guids_indexed_ && guids_counted_ == MembershipChangeCount()) return own_groups_only_;
  guids_indexed_ = true;
  guids_counted_ = MembershipChangeCount();
  own_groups_only_ = false;
  groups_of_user_.clear();
  for (const auto& [order, entry] : groups_) {
    MergeableSets* sets = nullptr;
    bool own = false;
    ZARACUserListShadow* members = OwnParts(entry.link->node(), &sets, &own);
    if (!own) {
      groups_of_user_.clear();
      return false;
    }
    if (members == nullptr) continue;
    for (const auto& member : members->MemberViews()) groups_of_user_[member.guid].push_back(order);
  }
  own_groups_only_ = true;
  return true;
}

bool ZARACGroupList::IndexMemberNames() {
  if (names_indexed_ && names_counted_ == UserNameChangeCount() &&
      name_guids_counted_ == MembershipChangeCount()) {
    return names_usable_;
  }
  names_indexed_ = true;
  names_usable_ = false;
  names_counted_ = UserNameChangeCount();
  name_guids_counted_ = MembershipChangeCount();
  groups_of_member_.clear();
  std::unordered_map<std::u16string, std::vector<MergeableSets*>> index;
  for (const auto& [order, entry] : groups_) {
    MergeableSets* sets = nullptr;
    bool own = false;
    ZARACUserListShadow* members = OwnParts(entry.link->node(), &sets, &own);
    if (!own) return false;
    // A group without a Users node has no members, one without a Permissions node no sets.
    if (members == nullptr || sets == nullptr) continue;
    for (const auto& member : members->MemberViews()) {
      if (member.user == nullptr) continue;
      // Only the extension's own records count their renames.
      if (dynamic_cast<ZARACUserObj*>(member.user) == nullptr) return false;
      Bstr name;
      member.user->get_Name(name.Out());
      // Nobody has no name.
      if (name.Length() == 0) continue;
      std::vector<MergeableSets*>& groups = index[LowerAscii(name.View())];
      if (groups.empty() || groups.back() != sets) groups.push_back(sets);
    }
  }
  groups_of_member_ = std::move(index);
  names_usable_ = true;
  return true;
}

bool ZARACGroupList::CollectOwnSets(BSTR user, const GUID& perm_type,
                                    std::vector<IZARACPermsObj*>* sets) {
  if (!IndexMemberNames()) return false;
  if (SysStringLen(user) == 0) return true;
  auto found = groups_of_member_.find(LowerAscii(std::u16string_view(user, SysStringLen(user))));
  if (found == groups_of_member_.end()) return true;
  for (MergeableSets* group : found->second) {
    const std::vector<IZARACPermsObj*>* answering = group->SetsToMerge(perm_type);
    if (answering == nullptr) {
      sets->clear();
      return false;
    }
    for (IZARACPermsObj* set : *answering) {
      sets->push_back(set);
      // Beyond the first kMaxSets sets the others are left out.
      if (static_cast<LONG>(sets->size()) == kMaxSets) return true;
    }
  }
  return true;
}

NodeList ZARACGroupList::ChildrenShowing(const GUID* object) {
  if (object == nullptr || !IndexMemberGuids()) return ChildNodes();
  // A group's own node shows its record; its Users node the members.
  std::vector<uint64_t> orders;
  if (const uint64_t* own = groups_.OrderOfGuid(*object)) orders.push_back(*own);
  if (auto found = groups_of_user_.find(*object); found != groups_of_user_.end()) {
    orders.insert(orders.end(), found->second.begin(), found->second.end());
  }
  std::sort(orders.begin(), orders.end());
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  NodeList children;
  for (uint64_t order : orders) children.emplace_back(groups_.at(order).link);
  return children;
}
