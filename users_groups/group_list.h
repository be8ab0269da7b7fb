// ZARACGroupList: the Groups node under the manager's root node and the owner of every group of
// the data set. It reads and writes the "Groups" stream, makes the two built-in groups of a new
// data set, checks group names, and answers the permission queries of the extension: a user's
// set of a product area is the union of the sets of the groups the user belongs to.
//
// The groups are reached through their COM interfaces, so that any class registered for the
// group node's class id serves; while every group and its parts are of the extension's own
// classes, the list's indexes of their members answer the permission query and direct notices
// without a call to each group.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_removal.h"
#include "idl/zar_group_lookup.h"
#include "users_groups/com_node_link.h"
#include "users_groups/list_index.h"
#include "users_groups/mergeable_sets.h"
#include "users_groups/navigator_node.h"

class ZARACGroupList final
    : public NavigatorNode<ZARACGroupList, IZARACGroupList, IZARACGroupList_Priv,
                            IZARACGroupListSink, IZARACGroupListRemoval, IZARGroupLookup> {
 public:
  static constexpr bool kAggregatable = false;
  // The most groups AddGroupInternal lets the list hold, the size of an outside caller's array
  // (the new-group command and a load are not bound by it).
  static constexpr size_t kMaxGroups = 1024;
  // The longest name AddGroupInternal takes.
  static constexpr size_t kMaxNameLength = 20;
  // The most sets one query collects.
  static constexpr LONG kMaxSets = 25;
  static constexpr LONG kCommandNewGroup = 51210;

  ZARACGroupList() = default;
  ZARACGroupList(const ZARACGroupList&) = delete;
  ZARACGroupList& operator=(const ZARACGroupList&) = delete;

  // IZARACGroupList_Priv (AddToNavigator and RefreshNodes are the node protocol's).
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT AddGroup(IZARACGroup_Priv* group) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override;
  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) override;
  HRESULT GetPermsList(BSTR user, GUID* perm_type, LONG max_size, LONG* actual_size,
                       IUnknown** perms) override;
  HRESULT GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups, GUID* perm_type,
                             IUnknown** perms) override;
  HRESULT LoadGroups(IStream* stream) override;
  HRESULT SaveGroups(IStream* stream) override;
  HRESULT RemoveFromNavigator() override;
  HRESULT CreateDefaultGroups() override;
  HRESULT GetGroupPriv(BSTR group, IZARACGroup_Priv** found) override;
  HRESULT AddGroupInternal(BSTR group, IUnknown** created) override;
  HRESULT GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) override;

  // IZARACGroupListSink
  HRESULT Delete(BSTR group) override;
  HRESULT CanChangeName(GUID* group, BSTR name) override;

  // IZARACGroupListRemoval
  HRESULT RemoveGroupNode(IUnknown* node) override;

  // IZARGroupLookup
  HRESULT FindGroupByGuid(const GUID* guid, IZARACGroupObj** group) override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 1; }
  bool IsListNode() const override { return true; }
  NodeList ChildNodes() override;
  NodeList ChildrenShowing(const GUID* object) override;
  LONG CompanionTopic() override { return 3200; }
  int ContextSubMenu() const override { return 1; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override { return command == kCommandNewGroup; }
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void ShutdownParts() override;

 private:
  using GroupLink = ComNodeLink<IZARACGroup_Priv>;

  // One group in list order, with what the indexes were built from: its node, its record's
  // GUID and its name as UTF-8 with ASCII letters folded (every name, the empty one too).
  struct Group : IndexKeys<std::string> {
    ComPtr<GroupLink> link;
  };

  // A snapshot of the groups in list order, each counted.
  std::vector<ComPtr<GroupLink>> Groups() const;
  // Appends a node to the list; the caller indexes it once it is initialized.
  uint64_t Append(IZARACGroup_Priv* group);
  void InitializeGroup(IZARACGroup_Priv* group);
  // A new group's steps: initialized, named (through this list's name check) and appended.
  uint64_t AdoptNamed(IZARACGroup_Priv* group, BSTR name);
  // Reads the group's GUID and name again after a load, a reset or a name change.
  void Reindex(uint64_t order);
  // Groups this list let take a new name are read again before the next look-up by name: the
  // record stores the name after the check, and a first name is announced to nobody.
  void ReindexRenamed();
  // Removes a group of the list: audited, out of the navigator, shut down and dropped.
  HRESULT Remove(uint64_t order);
  // Shuts down and drops a group that was never shown nor announced.
  void Drop(uint64_t order);
  // Takes the group out of the list and the indexes; false when it was gone already.
  bool TakeOut(uint64_t order, ComPtr<GroupLink>* link);
  // The orders of the groups whose folded name is `name`'s, in list order; each is still to be
  // checked against the group's name as it is now.
  std::vector<uint64_t> NamedLike(std::string_view name);
  // The first group whose name equals `name` with ASCII letters folded; null for an empty name.
  ComPtr<GroupLink> FindByName(std::string_view name);
  bool NameTaken(std::string_view name);
  std::string NextDefaultName();
  // Passes a membership change to the group of that GUID.
  void ForwardMembership(HRESULT (IZARACGroup_Priv::*change)(GUID*, GUID*), GUID* group,
                         GUID* user);
  HRESULT NewGroup();
  void Audit(int message_id, std::string_view name);
  void Warn(const std::string& message);
  void MarkBadFile();

  // Appends the sets of `group` that answer `perm_type` to `sets`; ZAR_E_ARRAY_FULL once `sets`
  // holds `max_size` (at once for a size of 0 or less). Sets not taken are released.
  static HRESULT AppendGroupSets(IZARACGroup_Priv* group, GUID* perm_type, LONG max_size,
                                 std::vector<ComPtr<IUnknown>>* sets);
  // The sets of the groups `user` belongs to, in list order, as AppendGroupSets collects them.
  HRESULT CollectSets(BSTR user, GUID* perm_type, LONG max_size,
                      std::vector<ComPtr<IUnknown>>* sets);
  // A clone of the first set with every other set merged into it; E_NOINTERFACE for none.
  static HRESULT MergeSets(const std::vector<ComPtr<IUnknown>>& sets, IUnknown** perms);
  // The same over sets already asked for IZARACPermsObj (null where a set is none).
  static HRESULT MergeObjects(const std::vector<IZARACPermsObj*>& sets, IUnknown** perms);

  // The permission query without a call through COM per group: the sets CollectSets would
  // collect, from the index of member names and the Permissions nodes' own lists. False when
  // the groups or their parts are not all of the extension's own classes: then CollectSets.
  bool CollectOwnSets(BSTR user, const GUID& perm_type, std::vector<IZARACPermsObj*>* sets);
  // Builds the index of members by GUID again once a membership or the list changed; false when
  // a group or its Users or Permissions node is of another class than the extension's own.
  bool IndexMemberGuids();
  // Builds the index of member names again once a membership, a user's name or the list
  // changed; false when it cannot be built.
  bool IndexMemberNames();

  // The name (UTF-8, empty for none) and GUID of a group's record.
  static std::string GroupName(IZARACGroup_Priv* group);
  static HRESULT GroupGuid(IZARACGroup_Priv* group, GUID* guid);

  ListIndex<Group, std::string> groups_;
  // The groups of each member's user GUID, in list order, and whether every group is of the
  // extension's own classes; valid while MembershipChangeCount() stands at `guids_counted_`.
  std::unordered_map<GUID, std::vector<uint64_t>> groups_of_user_;
  uint64_t guids_counted_ = 0;
  bool guids_indexed_ = false;
  bool own_groups_only_ = false;
  // The groups of each member name (ASCII letters folded) as their Permissions nodes, in list
  // order; valid while both counts stand where they stood.
  std::unordered_map<std::u16string, std::vector<MergeableSets*>> groups_of_member_;
  uint64_t names_counted_ = 0;
  uint64_t name_guids_counted_ = 0;
  bool names_indexed_ = false;
  bool names_usable_ = false;
  // The number in the last new group's default name; never reused while the list lives.
  LONG new_group_counter_ = 0;
};
