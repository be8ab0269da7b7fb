// ZARACUserListShadow: the Users node below a group, a mirror of the group's members. Membership
// is stored with the users; this node learns of it from the manager's membership notices,
// keeps one member node per user (at most one, whatever the number of notices), answers the
// group's membership questions and offers the data set's users in a menu to add them.
#pragma once

#include <unordered_map>
#include <vector>

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_user_list_shadow.h"
#include "idl/zar_ac_user_obj.h"
#include "users_groups/com_node_link.h"
#include "users_groups/menu_records.h"
#include "users_groups/navigator_node.h"

class ZARACUserListShadow final
    : public NavigatorNode<ZARACUserListShadow, IZARACUserListShadow, IZARACUserListShadow_Priv,
                           IZARACUserListShadowSink> {
 public:
  static constexpr bool kAggregatable = false;

  // IZARACUserListShadow_Priv. AddToNavigator, RemoveFromNavigator and RefreshNodes are the
  // node's own.
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT AddUserShadow(IZARACUserShadow_Priv* member) override;
  // A user already a member is left as it is: the notice also comes back from the manager
  // after this node announced a member of its own.
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT IsUserInList(BSTR user) override;
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) override;

  // IZARACUserListShadowSink
  HRESULT Delete(BSTR user) override;
  HRESULT GetParentGroupObj(IZARACGroupObj** group) override;

  // The members in arrival order, for the group list's own indexes: each record (not counted,
  // null where a member has none) and its user's GUID.
  struct MemberView {
    IZARACUserObj* user;
    GUID guid;
  };
  std::vector<MemberView> MemberViews() const;
  // Whether every member node is of the extension's own class, which heeds only notices about
  // its user.
  bool OwnMemberNodes() const { return foreign_members_ == 0; }

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 3; }
  bool IsListNode() const override { return true; }
  bool AddsSorted() const override { return true; }
  NodeList ChildNodes() override;
  NodeList ChildrenShowing(const GUID* object) override;
  void ShutdownParts() override;

  // Help follows the parent group; without one, selection fails and shows nothing.
  LONG CompanionTopic() override;
  LONG CommandHelpTopic() override;
  HRESULT SelectedInNavigator() override;
  // The add menu, built from the data set's users; none while nobody holds the data set.
  void ShowContextMenu(LONG x, LONG y) override;
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override;

 private:
  using MemberLink = ComNodeLink<IZARACUserShadow_Priv>;
  struct Member {
    ComPtr<MemberLink> link;
    ComPtr<IZARACUserObj> user;
    GUID guid{};
  };

  // A snapshot of the members in arrival order, each counted.
  std::vector<Member> Members() const { return members_; }
  // A new member node for `user`, announced to the manager, shown when the members are and,
  // with `select`, selected; false when no node could be made.
  bool AddMember(IZARACUserObj* user, const GUID& guid, bool select = false);
  // The add command of a menu entry: the user becomes a member, selected, and it is audited.
  void AddMenuUser(const MenuRecord<IZARACUserObj>& entry);
  // Out of the list first (the member's own steps may call back here), then out of the
  // navigator, shut down and released.
  void Remove(const Member& member);
  bool IsMember(const Member& member) const;
  Bstr GroupName() const;

  std::vector<Member> members_;
  // The members by their user's GUID, for the one-member-per-user rule.
  std::unordered_map<GUID, MemberLink*> by_guid_;
  // Member nodes of another class than the extension's own.
  size_t foreign_members_ = 0;
  ComPtr<IZARACGroup_Priv> group_;
  // The users of the last add menu; they stay counted until the next menu or the shutdown.
  std::vector<MenuRecord<IZARACUserObj>> menu_users_;
};
