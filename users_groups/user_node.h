// ZARACUser: one user as the user list holds it and the navigator shows it below the Users node.
// It owns the user's record and one membership node per group the user belongs to, writes the
// memberships' group GUIDs after the record in the "Users" stream, and runs the user's commands:
// delete, rename, join a group, change the password, properties and help.
#pragma once

#include <string>
#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_group_shadow.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_ac_user_removal.h"
#include "platform/storage/stream.h"
#include "users_groups/com_node_link.h"
#include "users_groups/menu_records.h"
#include "users_groups/navigator_node.h"

class ZARACUser final
    : public RenamableNavigatorNode<ZARACUser, IZARACUser, IZARACUser_Priv, IZARACUserSink,
                                    IZARACGroupListShadowSink, IPersistStream,
                                    Also<IPersistStream, IPersist>, IZARACUserRemoval> {
 public:
  static constexpr bool kAggregatable = false;

  // IZARACUser_Priv. GetName and RemoveFromNavigator are the node's own.
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT Select() override;
  HRESULT SetName(BSTR name) override;
  // "_Administrator" is never shown.
  HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) override;
  HRESULT GetUserObject(IZARACUserObj** record) override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT Reset(eResetType type) override;
  // A user the navigator does not show only keeps the state.
  HRESULT RefreshNodes(LONG check_out_state) override;
  HRESULT PutSecureLoginName(BSTR name) override;
  HRESULT PutSecureAuthority(BSTR authority) override;
  HRESULT GetSecureAuthority(BSTR* authority) override;
  HRESULT GetSecureLoginName(BSTR* name) override;
  HRESULT SetPassword(BSTR password) override;

  // IZARACUserSink
  HRESULT CanChangeName(GUID* user, BSTR name) override;
  HRESULT NameChanged(GUID* user) override;

  // IZARACGroupListShadowSink
  HRESULT Delete(BSTR group) override;

  // IPersistStream. Load starts after the record's leading GUID, which the user list reads.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARACUserRemoval
  HRESULT DeleteStale() override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 4; }
  bool HasChildNodes() const override { return true; }
  bool AddsSorted() const override { return true; }
  NodeList ChildNodes() override;

  LONG CompanionTopic() override;
  LONG CommandHelpTopic() override;
  bool ContextMenuReadsState() const override { return false; }
  void ShowContextMenu(LONG x, LONG y) override;
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  HRESULT DeleteCommand() override;
  bool HasCommandText(LONG command) const override;
  bool HasBuiltInName() const override;
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void OwnObjectDeleted(const GUID* object) override;
  void ShutdownParts() override;

  HRESULT InspectedRecord(ComPtr<IDispatch>* record) override;
  LONG PropertyHelpTopic(DISPID id) override;
  bool FailsWithoutHelp() const override { return true; }
  HRESULT PutName(BSTR name) override;

 private:
  using Membership = ComNodeLink<IZARACGroupShadow_Priv>;
  using Memberships = std::vector<ComPtr<Membership>>;
  // Makes the membership node, shows it when the memberships are shown and tells the manager,
  // which passes the change to the group's Users node.
  void AddGroupMirror(IZARACGroupObj* group, bool select);
  // Out of the navigator, shut down and dropped.
  void DropMirror(const ComPtr<Membership>& mirror);
  ComPtr<Membership> FindMirror(const GUID& group) const;
  bool HasMirrorNamed(std::string_view name) const;

  std::string UserName() const;
  bool IsCurrentUser(std::string_view name) const;
  bool ChangePasswordEnabled();
  void ChangePassword();
  void JoinGroup(size_t item);
  // The delete command's steps; a stale user leaves the list by identity, not by name.
  HRESULT RemoveUser(bool stale);

  ComPtr<IZARACUserObj> record_;
  Memberships mirrors_;
  ComPtr<IZARACUserListSink> list_;
  // The groups of the last context menu, by which its join commands find them.
  std::vector<MenuRecord<IZARACGroupObj>> menu_groups_;
  bool dirty_ = true;
};
