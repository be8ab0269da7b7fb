// ZARACWorkstationList: the Workstation Groups node under the manager's root node and the owner
// of every workstation group of the data set. It makes new groups, judges group names, reads and
// writes the "Workstations" stream, and merges the restrictions that apply to a workstation from
// the groups a project lists.
//
// The groups are reached only through their COM interfaces, so that any class registered for
// the group's class id serves.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_ac_workstation_sinks.h"
#include "idl/zar_ac_workstn_group.h"
#include "users_groups/com_node_link.h"
#include "users_groups/list_index.h"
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
  // A group of the extension's own class heeds only notices about itself.
  NodeList ChildrenShowing(const GUID* object) override;
  LONG CompanionTopic() override { return 3260; }
  int ContextSubMenu() const override { return 7; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override { return command == kCommandNewGroup; }
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void ShutdownParts() override;

 private:
  using GroupLink = ComNodeLink<IZARACWorkstnGroup>;

  // One group in list order, indexed by its GUID and by its name with ASCII letters folded.
  struct Group : IndexKeys<std::u16string> {
    ComPtr<GroupLink> link;
    bool own_class = false;  // a group of the extension's own class
  };

  std::vector<ComPtr<GroupLink>> Groups() const;
  uint64_t Adopt(IZARACWorkstnGroup* group);
  // Reads the group's GUID and name again after a load or a name change.
  void Reindex(uint64_t order);
  // Groups this list let take a new name are read again before the next look-up by name: the
  // group stores the name after the check.
  void ReindexRenamed();
  // The first group whose name equals `name`, exactly or with ASCII letters folded; the empty
  // name is a name like any other here.
  std::optional<uint64_t> FindByName(std::u16string_view name, bool ignore_case);
  HRESULT Remove(uint64_t order);
  HRESULT NewGroup();
  void ShowNewChild(GroupLink* link);
  void Warn(const std::string& message);
  void MarkBadFile();
  void Audit(const std::string& message);

  static std::u16string GroupName(IZARACWorkstnGroup* group);
  static HRESULT GroupGuid(IZARACWorkstnGroup* group, GUID* guid);

  ListIndex<Group, std::u16string> groups_;
  size_t foreign_groups_ = 0;
  bool has_children_ = false;
};
