// Stand-in for the group list until groups are stored: it holds no group, answers the calls
// the manager makes at start-up and shut-down, and writes back the "Groups" stream it loaded
// unchanged (the valid empty one when it loaded none).
#pragma once

#include "idl/zar_ac_group_list.h"
#include "manager/kept_stream_bytes.h"
#include "platform/com/com_object.h"

class GroupListStandIn : public ComObject<GroupListStandIn, IZARACGroupList_Priv> {
 public:
  HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                     IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT AddGroup(IZARACGroup_Priv* group) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) override;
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
  HRESULT RefreshNodes(LONG check_out_state) override;
  HRESULT GetGroupPriv(BSTR group, IZARACGroup_Priv** found) override;
  HRESULT AddGroupInternal(BSTR group, IUnknown** created) override;
  HRESULT GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) override;

 private:
  KeptStreamBytes kept_;
};
