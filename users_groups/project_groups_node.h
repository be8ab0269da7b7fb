// ZARACGroupNodeMgr: the Groups node below a project in the host's navigator and the keeper of
// the project's list of groups. The groups stay in the data set; the project keeps their GUIDs
// (its stream or an XML element), and the host asks the list for a user's rights within it.
#pragma once

#include <string>
#include <vector>

#include "hostapi/dispatch_container.h"
#include "hostapi/framework_sink.h"
#include "hostapi/gdx_audit.h"
#include "hostapi/help.h"
#include "hostapi/inspector.h"
#include "idl/zar_ac_group_node_mgr.h"
#include "idl/zar_gatrix.h"
#include "module/sink_connection_point.h"
#include "platform/storage/stream.h"
#include "users_groups/menu_records.h"
#include "users_groups/project_node.h"

class ZARACGroupNodeMgr final
    : public ProjectNode<ZARACGroupNodeMgr, IZARACGroupNodeMgr, IZARACGroupNodeParent,
                         IPersistStream, Also<IPersistStream, IPersist>, IConnectionPointContainer,
                         IZARPropertyContainerSource2,
                         Also<IZARPropertyContainerSource2, IZARPropertyContainerSource>> {
 public:
  ZARACGroupNodeMgr();
  void FinalRelease();

  // IZARACGroupNodeMgr
  HRESULT Initialize(IUnknown* framework, IUnknown* navigator) override;
  HRESULT Shutdown() override;
  HRESULT AddToNavigator(LONG show_group_node, LONG tab, LONG parent_node_id) override;
  HRESULT Refresh() override { return E_NOTIMPL; }
  HRESULT CreateDefaultGroups() override;
  HRESULT GetGroups(VARIANT* groups) override;
  // The list is not searched: a group added twice is listed twice.
  HRESULT AddGroup(IZARACGroupObj* group, LONG add_to_navigator) override;
  HRESULT GetPermsForUser(BSTR user, GUID* area, IUnknown** perms) override;
  HRESULT LoadXML(IUnknown* node) override;
  HRESULT SaveXML(IUnknown* node) override;
  HRESULT SetCheckoutStatus(LONG status) override;

  // IZARACGroupNodeParent
  HRESULT IsAdminGroup(GUID* group) override;
  HRESULT CanAddDeleteGroups() override;
  HRESULT DeleteGroupNode(GUID* group) override;
  HRESULT NotifyNodeSelected(LONG node_id, IDispatch* group, IZARDispatchNotify* notify) override;

  // IPersistStream: u16 version 1, u32 count, then each node's group GUID in list order.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

  // IConnectionPointContainer: one point, for IZARACGroupNodeMgrEvents.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IZARPropertyContainerSource: the node itself shows nothing.
  HRESULT GetPropertyContainer(IZARIDispatchContainer** container) override;
  HRESULT GetDispatchNotify(IZARDispatchNotify** notify) override;
  HRESULT IsReadOnly() override { return S_OK; }

 protected:
  HRESULT Label(BSTR* name) override;
  LONG ImageIndex() const override { return 1; }
  bool HasChildNodes() const override { return true; }
  HRESULT Selected() override;
  HRESULT ContextMenu(LONG x, LONG y) override;
  std::optional<bool> CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;

 private:
  // The node id the group nodes go below: the own one when shown, else the project's.
  LONG ChildParentId() const { return show_node_ ? node_id_ : parent_id_; }
  void ReleaseNodes();
  void ReleaseServices();
  // Every group of the manager; E_UNEXPECTED without one, else the list query's failure.
  HRESULT ManagerGroupList(std::vector<ComPtr<IZARACGroupObj>>* groups);
  // Adds the first of `groups` that is `guid`'s group; S_FALSE when none is.
  HRESULT AddGroupByGuid(const std::vector<ComPtr<IZARACGroupObj>>& groups, GUID guid);
  HRESULT NodeGroupGuids(std::vector<GUID>* guids);
  bool IsListed(IZARACGroupObj* group);
  HRESULT ShowInspector();
  HRESULT AddMenuGroup(LONG command);
  // The audit entry of a change to the list: `added` or removed, with the group's name.
  HRESULT WriteAudit(bool added, const std::string& group_name);

  std::vector<ComPtr<IZARACGroupNode>> nodes_;
  ComPtr<IZARFrameWorkSink> framework_;
  ComPtr<IZARNavigatorTree2> tree_;
  ComPtr<IZARHelp> help_;
  ComPtr<IZARPropertyDispatch2> inspector_;
  ComPtr<IZARGatrix> manager_;
  ComPtr<IGdxAuditLog> audit_log_;
  ComPtr<IGdxAuditSettings> audit_settings_;
  std::u16string login_user_;
  ComPtr<IClassFactory> node_factory_;
  ComPtr<IClassFactory> container_factory_;
  bool show_node_ = false;
  LONG check_out_ = 0;
  std::vector<MenuRecord<IZARACGroupObj>> menu_;
  SinkConnectionPoint<IZARACGroupNodeMgrEvents> events_;
};
