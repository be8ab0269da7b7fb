// ZARACGroup: one group as the group list holds it and the navigator shows it below the Groups
// node. It owns the group's record, its Users node and its Permissions node, reads and writes
// the group's record in the "Groups" stream, and runs the delete, rename, properties and help
// commands.
#pragma once

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_group_removal.h"
#include "idl/zar_ac_group_sink.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_ac_user_list_shadow.h"
#include "idl/zar_load_outcome.h"
#include "platform/storage/stream.h"
#include "users_groups/navigator_node.h"

class ZARACGroup final
    : public RenamableNavigatorNode<ZARACGroup, IZARACGroup, IZARACGroup_Priv, IZARACGroupSink,
                                    IPersistStream, Also<IPersistStream, IPersist>,
                                    IZARLoadOutcome, IZARACGroupRemoval> {
 public:
  static constexpr bool kAggregatable = false;

  // IZARACGroup_Priv. GetName, AddToNavigator, RemoveFromNavigator and RefreshNodes are the
  // node's own.
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT Select() override;
  HRESULT SetName(BSTR name) override;
  HRESULT GetGroupObject(IZARACGroupObj** record) override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT GetPermsList(GUID* perm_type, LONG max_size, LONG* actual_size,
                       IUnknown** perms) override;
  HRESULT IsUserInGroup(BSTR user) override;
  HRESULT Reset(eResetType type) override;
  HRESULT GetUsersInGroup(LONG max_size, LONG* actual_size, IZARACUserObj** users) override;

  // IZARACGroupSink
  HRESULT CanChangeName(GUID* group, BSTR name) override;
  HRESULT NameChanged(GUID* group) override;

  // IPersistStream. Load starts after the record's leading GUID, which the group list reads;
  // Save writes it.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARLoadOutcome: kLoadOutcomeDamaged when the Permissions node met damage that it could
  // not report itself.
  HRESULT GetLoadOutcome(LONG* outcome) override;

  // IZARACGroupRemoval
  HRESULT DeleteStale() override;

  // Children first: once the group has taken itself out, it has no children left to tell.
  void NotifyObjectDeleted(const GUID* object) override;

  // The group's Users and Permissions nodes, for the group list's own index; not counted.
  IZARACUserListShadow_Priv* users_node() const { return users_.Get(); }
  IZARACPermsList_Priv* perms_node() const { return perms_.Get(); }

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 2; }
  bool HasChildNodes() const override { return true; }
  bool AddsSorted() const override { return true; }
  bool AddsChildrenAtOnce() const override { return true; }
  bool RefillsChildren() const override { return false; }
  NodeList ChildNodes() override { return children_; }

  LONG CompanionTopic() override;
  int ContextSubMenu() const override { return 2; }
  bool HandlesCommand(LONG command) const override;
  HRESULT DeleteCommand() override;
  bool HasCommandText(LONG command) const override;
  bool HasBuiltInName() const override;
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void OwnObjectDeleted(const GUID* object) override;
  void ShutdownParts() override;

  HRESULT InspectedRecord(ComPtr<IDispatch>* record) override;
  LONG PropertyHelpTopic(DISPID id) override;
  HRESULT PutName(BSTR name) override;

 private:
  enum class Deletion { kCommand, kStale };
  // The delete command's steps, also for a stale group; this very node goes, whatever its name.
  HRESULT Delete(Deletion deletion);
  bool IsOwnRecord(const GUID* object);

  ComPtr<IZARACGroupObj> record_;
  ComPtr<IZARACUserListShadow_Priv> users_;
  ComPtr<IZARACPermsList_Priv> perms_;
  NodeList children_;  // the Users node, then the Permissions node
  ComPtr<IZARACGroupListSink> list_;
  ComPtr<IZARACGroupListRemoval> list_removal_;
  bool dirty_ = true;
  LONG load_outcome_ = kLoadOutcomeRead;
};
