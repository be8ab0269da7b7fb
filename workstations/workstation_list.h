// ZARACWorkstationList: the Workstation Groups node under the manager's root node and the owner
// of every workstation group of the data set. It makes new groups, judges group names, reads and
// writes the "Workstations" stream, and merges the restrictions that apply to a workstation from
// the groups a project lists.
//
// The groups are reached only through their COM interfaces, so that any class registered for
// the group's class id serves.
#pragma once

#include <string>
#include <vector>

#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_ac_workstation_sinks.h"
#include "idl/zar_ac_workstn_group.h"
#include "users_groups/com_node_link.h"
#include "users_groups/navigator_node.h"

class ZARACWorkstationList final
    : public NavigatorNode<ZARACWorkstationList, IZARACWorkstationList,
                           Also<IZARACWorkstationList, IDispatch>, IZARACWorkstationListSink,
                           IZARACWorkstationListRemoval> {
 public:
  static constexpr uint32_t kStreamVersion = 1;
  static constexpr size_t kMaxNameLength = 20;
  static constexpr LONG kCommandNewGroup = 51211;

  ZARACWorkstationList() = default;

  // IDispatch of IZARACWorkstationList: as the navigator node's, early-bound callers only.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* arg_error) override;

  // IZARACWorkstationList
  HRESULT Initialize(HWND window, IGdxExtensions* extensions) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override;
  HRESULT Shutdown() override;
  HRESULT RemoveFromNavigator() override;
  HRESULT RefreshNodes(LONG check_out_state) override;
  HRESULT LoadWorkstations(IStream* stream) override;
  HRESULT SaveWorkstations(IStream* stream) override;
  HRESULT GetWorkstnGroupCount(LONG* count) override;
  HRESULT GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                              IZARACWorkstnGroup** groups) override;
  HRESULT GetPermsFromWkstnGroups(BSTR workstation, LONG size, IZARACWorkstnGroup** groups,
                                  GUID* perm_type, IUnknown** perms) override;

  // IZARACWorkstationListSink
  HRESULT Delete(BSTR group) override;
  HRESULT CanChangeName(GUID* group, BSTR name) override;

  // IZARACWorkstationListRemoval
  HRESULT RemoveGroup(GUID* group) override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 7; }
  bool HasChildNodes() const override { return has_children_; }
  bool IsListNode() const override { return true; }
  NodeList ChildNodes() override;
  LONG CompanionTopic() override { return 3260; }
  int ContextSubMenu() const override { return 7; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override { return command == kCommandNewGroup; }
  void ShutdownParts() override;

 private:
  using GroupLink = ComNodeLink<IZARACWorkstnGroup>;

  std::vector<ComPtr<GroupLink>> Groups() const { return groups_; }
  ComPtr<GroupLink> Adopt(IZARACWorkstnGroup* group);
  ComPtr<GroupLink> FindByName(std::u16string_view name, bool ignore_case) const;
  HRESULT Remove(const ComPtr<GroupLink>& link);
  HRESULT NewGroup();
  void ShowNewChild(GroupLink* link);
  void Warn(const std::string& message);
  void MarkBadFile();
  void Audit(const std::string& message);

  static std::u16string GroupName(IZARACWorkstnGroup* group);
  static HRESULT GroupGuid(IZARACWorkstnGroup* group, GUID* guid);

  std::vector<ComPtr<GroupLink>> groups_;
  bool has_children_ = false;
};
