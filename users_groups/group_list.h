// ZARACGroupList: the Groups node under the manager's root node and the owner of every group of
// the data set. It reads and writes the "Groups" stream, makes the two built-in groups of a new
// data set, checks group names, and answers the permission queries of the extension: a user's
// set of a product area is the union of the sets of the groups the user belongs to.
//
// The groups are reached only through their COM interfaces, so that any class registered for
// the group node's class id serves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_removal.h"
#include "users_groups/com_node_link.h"
#include "users_groups/navigator_node.h"

class ZARACGroupList final
    : public NavigatorNode<ZARACGroupList, IZARACGroupList, IZARACGroupList_Priv,
                            IZARACGroupListSink, IZARACGroupListRemoval> {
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

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 1; }
  bool IsListNode() const override { return true; }
  NodeList ChildNodes() override;
  LONG CompanionTopic() override { return 3200; }
  int ContextSubMenu() const override { return 1; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override { return command == kCommandNewGroup; }
  void ShutdownParts() override;

 private:
  using GroupLink = ComNodeLink<IZARACGroup_Priv>;

  // A snapshot of the groups in list order, each counted.
  std::vector<ComPtr<GroupLink>> Groups() const { return groups_; }
  ComPtr<GroupLink> Append(IZARACGroup_Priv* group);
  void InitializeGroup(IZARACGroup_Priv* group);
  // A new group's steps: initialized, named (through this list's name check) and appended.
  ComPtr<GroupLink> AdoptNamed(IZARACGroup_Priv* group, BSTR name);
  // Removes a group of the list: audited, out of the navigator, shut down and dropped.
  HRESULT Remove(const ComPtr<GroupLink>& link);
  // Shuts down and drops a group that was never shown nor announced.
  void Drop(const ComPtr<GroupLink>& link);
  bool TakeOut(const ComPtr<GroupLink>& link);
  // The first group whose name equals `name` with ASCII letters folded; null for an empty name.
  ComPtr<GroupLink> FindByName(std::string_view name) const;
  bool NameTaken(std::string_view name) const;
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

  // The name (UTF-8, empty for none) and GUID of a group's record.
  static std::string GroupName(IZARACGroup_Priv* group);
  static HRESULT GroupGuid(IZARACGroup_Priv* group, GUID* guid);

  std::vector<ComPtr<GroupLink>> groups_;
  // The number in the last new group's default name; never reused while the list lives.
  LONG new_group_counter_ = 0;
};
