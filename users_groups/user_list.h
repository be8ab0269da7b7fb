// ZARACUserList: the Users node under the manager's root node and the owner of every user of the
// data set. It reads and writes the "Users" stream, makes the default users of a new data set,
// decides which names a user may take, makes users (by command, for the manager, or from Windows
// accounts) and deletes them, and answers the extension's own user look-ups from its indexes.
//
// The users are reached only through their COM interfaces, so that any class registered for the
// user node's class id serves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/host_framework.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_ac_user_removal.h"
#include "idl/zar_user_lookup.h"
#include "module/output_pane.h"
#include "users_groups/com_node_link.h"
#include "users_groups/list_index.h"
#include "users_groups/navigator_node.h"

class ZARACUserList final
    : public NavigatorNode<ZARACUserList, IZARACUserList, IZARACUserList_Priv2,
                           Also<IZARACUserList_Priv2, IZARACUserList_Priv>, IZARACUserListSink,
                           IZARACUserListRemoval, IZARUserLookup> {
 public:
  static constexpr bool kAggregatable = false;
  // The most users a command or AddUserInternal lets the list hold, the size of an outside
  // caller's array; a load is not capped.
  static constexpr size_t kMaxUsers = 1024;
  static constexpr size_t kMaxNameLength = 20;
  static constexpr LONG kCommandNewUser = 51220;
  static constexpr LONG kCommandImportUsers = 51221;

  ZARACUserList();
  ZARACUserList(const ZARACUserList&) = delete;
  ZARACUserList& operator=(const ZARACUserList&) = delete;

  // IZARACUserList_Priv (RefreshNodes is the node protocol's).
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT AddUser(IZARACUser_Priv* user) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override;
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) override;
  HRESULT RemoveFromNavigator() override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT LoadUsers(IStream* stream) override;
  HRESULT SaveUsers(IStream* stream) override;
  HRESULT CreateDefaultUsers() override;

  // IZARACUserList_Priv2
  HRESULT CanUseName(BSTR name) override;
  HRESULT AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                          IUnknown** created) override;

  // IZARACUserListSink
  HRESULT Delete(BSTR user) override;
  HRESULT CanChangeName(GUID* user, BSTR name) override;

  // IZARACUserListRemoval
  HRESULT RemoveUserNode(IUnknown* node) override;

  // IZARUserLookup
  HRESULT FindUserByName(BSTR name, IZARACUserObj** user) override;
  HRESULT FindUserByGuid(const GUID* guid, IZARACUserObj** user) override;
  HRESULT FindUserByAccount(BSTR domain, BSTR account, IZARACUserObj** user) override;
  HRESULT GetUserCount(LONG* count) override;

  // The host framework object whose output pane the list writes to; the module's by default.
  void SetHostFramework(IHostFramework* host_framework) { host_framework_ = host_framework; }

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 3; }
  bool IsListNode() const override { return true; }
  NodeList ChildNodes() override;
  // A notice about a user concerns only that user's node: the others show other users and
  // groups. Notices about anything else reach every user.
  NodeList ChildrenShowing(const GUID* object) override;
  LONG CompanionTopic() override { return 3460; }
  LONG CommandHelpTopic() override { return 3440; }
  int ContextSubMenu() const override { return 3; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override { return command == kCommandNewUser; }
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void ShutdownParts() override;

 private:
  using UserLink = ComNodeLink<IZARACUser_Priv>;

  // One user in list order, with what the indexes were built from (an empty name is not in
  // the name index).
  struct User : IndexKeys<std::u16string> {
    ComPtr<UserLink> link;
    ComPtr<IZARACUserObj> record;
    bool own_class = false;  // a user node of the extension's own class
  };

  // Why a name may not be used, in the order AddUserInternal tests them.
  enum class NameProblem { kNone, kCharacters, kLength, kTaken };
  NameProblem CheckName(BSTR name) const;

  // The output pane's tab of the extension, found once per command.
  OutputPane OpenPane() const { return OutputPane::Open(host_framework_.Get()); }

  // A snapshot of the users in list order, each counted.
  std::vector<ComPtr<UserLink>> Users() const;
  // Appends, initializes and indexes a node; `guid` (when given) is indexed in place of the
  // record's own, for a node whose record is about to be read.
  uint64_t Append(IZARACUser_Priv* node, const GUID* guid = nullptr);
  // The same for a node that was initialized already.
  uint64_t Adopt(IZARACUser_Priv* node, const GUID* guid = nullptr);
  void InitializeUser(IZARACUser_Priv* node);
  // Reads the entry's record, GUID and name again after a load, a reset or a rename.
  void Reindex(uint64_t order, const GUID* guid = nullptr);
  // Takes the user out of the list and the indexes; false when it was gone already.
  bool TakeOut(uint64_t order, ComPtr<UserLink>* link);
  // Removes a user of the list: audited, out of the navigator, shut down and dropped.
  HRESULT Remove(uint64_t order);
  // Shuts down and drops a user that was never shown nor announced.
  void Drop(uint64_t order);
  const User* FindByGuid(const GUID& guid) const;
  // The first user in list order whose name folds to `name`'s; null for an empty name.
  const User* FindByName(std::u16string_view name) const;
  bool IsNameInUse(std::u16string_view name) const;
  static std::u16string Folded(std::u16string_view name);

  // Passes a membership change to the user of that GUID.
  void ForwardMembership(HRESULT (IZARACUser_Priv::*change)(GUID*, GUID*), GUID* group,
                         GUID* user);
  HRESULT NewUser(BSTR windows_name, BSTR domain);
  // The manager's answer whether a user is mapped to the account; S_FALSE without a manager.
  HRESULT AskMapped(BSTR domain, BSTR account) const;
  // The proposal for a Windows name: '-' and '.' removed and a long name cut, with pane lines.
  std::u16string WindowsProposal(std::u16string_view windows_name, const OutputPane& pane);
  std::u16string MakeUniqueName(std::u16string_view name) const;
  bool AsksPassword(LONG* minimum) const;
  // The name and password checks of a new user, made before anything is stored; with `show`
  // the refusals are shown.
  HRESULT CheckNewUser(IZARACUser_Priv* node, BSTR name, BSTR password, bool show);
  void JoinEveryoneGroup(IZARACUser_Priv* node);
  HRESULT ImportUsers();
  bool ImportOffered() const;

  void Audit(int message_id, std::string_view name);
  void Warn(const std::string& message, const std::string& caption) const;
  void MarkBadFile();

  static HRESULT UserGuid(IZARACUserObj* record, GUID* guid);

  ListIndex<User, std::u16string> users_;
  // User nodes of another class than the extension's own.
  size_t foreign_users_ = 0;
  // The number in the last new user's default name; never reused while the list lives.
  LONG new_user_counter_ = 0;
  LONG changed_names_ = 0;
  LONG skipped_accounts_ = 0;
  LONG windows_nt_ = 0;
  ComPtr<IHostFramework> host_framework_;
};
