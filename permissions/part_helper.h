// ZKACPartHelper: the groups that may work with one library part of the host's Kelvane. The
// object the host creates is the part; each of its groups is another helper object that the
// part holds as a group item and shows below itself in the host's part tree. The part reads
// and publishes its groups as a data block (part_group_data.h), offers context menus to add
// and remove groups, and tells the host the current user's rights on the part. Items hold
// their part, so ReleaseItems breaks that cycle.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hostapi/command.h"
#include "hostapi/host_framework.h"
#include "hostapi/library_parts.h"
#include "idl/zkac_part_helper.h"
#include "permissions/part_services.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"

class ZKACPartHelper final
    : public ComObject<ZKACPartHelper, DualDispatch<ZKACPartHelper, IZKACPartHelper>,
                       Also<IZKACPartHelper, IDispatch>, IZARPartNode, IZARPart, IZARPartItem,
                       IZARCommand, IZARPartCreate> {
 public:
  ZKACPartHelper();

  static DispatchEntries<ZKACPartHelper> DispatchMembers() { return {}; }

  // Where the services are looked up; the module's host framework unless a test sets another.
  void SetHostFramework(IHostFramework* framework) { host_framework_ = framework; }

  // IZARPartNode
  HRESULT GetImageIndex(LONG* index) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT GetNodeId(LONG* node_id) override;
  HRESULT SetNodeId(LONG node_id) override;
  HRESULT HasChildren(VARIANT_BOOL* has_children) override;
  HRESULT GetContextMenu(LONG unused, HMENU* menu) override;
  HRESULT NodeOperation7(LONG) override { return S_OK; }
  HRESULT NodeOperation8(LONG, LONG) override { return S_OK; }

  // IZARPart
  HRESULT GetPartFlags(LONG* flags) override;
  HRESULT Initialize(LONG part_id, GUID library, GUID unused1, GUID part, LONG unused2,
                     IUnknown* site, LONG unused3, HGLOBAL data) override;
  HRESULT ReleaseItems() override;
  HRESULT Refresh() override;
  HRESULT PartOperation5() override { return S_OK; }
  HRESULT PartOperation6() override { return S_OK; }
  HRESULT PartOperation7() override { return S_OK; }
  HRESULT PartOperation8(LONG unused, VARIANT_BOOL* answer) override;
  HRESULT PartOperation9() override { return S_OK; }
  HRESULT PartOperation10() override { return S_OK; }

  // IZARPartItem
  HRESULT InitItem(LONG part_id, BSTR name, GUID* group, IUnknown* owner, LONG fixed,
                   GUID* library) override;
  HRESULT ClearCommands() override;
  HRESULT IsEqualGUID(GUID* group) override;
  HRESULT GetGUID(GUID* group) override;
  HRESULT IsFixed() override;
  HRESULT RemoveGroup(GUID* group) override;
  HRESULT SetName(BSTR name) override;

  // IZARCommand
  HRESULT OnCommand(LONG command) override;
  HRESULT OnUpdateCommandUI(LONG command, IUnknown** state) override;
  HRESULT OnGetCommandText(LONG, BSTR*) override { return E_NOTIMPL; }

  // IZARPartCreate
  HRESULT EvaluatePart(GUID part, IUnknown* container, HGLOBAL data, LONG* rights) override;

 private:
  // An object without group items behaves as a group item.
  bool IsPart() const { return !items_.empty(); }
  bool EnsurePartServices() { return services_.Ensure(host_framework_.Get()); }
  ComPtr<IZARPartContainer> Container() const;

  HRESULT LoadPartGroupData(HGLOBAL data);
  HRESULT AddGroupItem(const GUID& group);
  void RemoveGroupItem(const GUID& group);
  HRESULT PublishPartGroupData();
  bool GetPartRights(LONG* rights);

  // Menus and commands (part_helper_commands.cpp).
  void FillGroupMenus(HMENU add_menu, HMENU remove_menu);
  bool IsPartCheckedOut();
  bool CanEditGroupList();
  // The group the command map holds for `command`; false without one.
  bool CommandGroup(LONG command, GUID* group) const;
  // Whether an item has `group`, and then whether that item is fixed.
  bool IsGroupAssigned(const GUID& group, bool* fixed = nullptr);
  bool IsCommandEnabled(LONG command);

  LONG part_id_ = 0;
  LONG node_id_ = 0;
  Bstr name_;
  GUID part_guid_ = GUID_NULL;
  GUID library_guid_ = GUID_NULL;
  GUID group_guid_ = GUID_NULL;
  bool fixed_ = false;
  // Cleared for an object that only evaluates rights: its items are never shown.
  bool attached_ = true;
  ComPtr<IZARPartSite> site_;
  ComPtr<IUnknown> owner_;
  ComPtr<IHostFramework> host_framework_;
  PartServices services_;
  std::vector<ComPtr<IZARPartItem>> items_;
  std::map<uint32_t, std::u16string> commands_;
};
