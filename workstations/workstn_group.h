// ZARACWorkstnGroup: one workstation group, a named and described set of workstations (computer
// names or IPv4 addresses) with one restrictions object. A navigator node below the Workstation
// Groups node with its workstations as children, the judge of its workstations' names, and the
// record of the "Workstations" stream that holds itself, its restrictions and its workstations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/property_hooks.h"
#include "idl/zar_ac_workstation.h"
#include "idl/zar_ac_workstation_sinks.h"
#include "idl/zar_ac_workstn_group.h"
#include "idl/zar_guid_identification.h"
#include "idl/zqac_workstn_group_restrictions.h"
#include "platform/automation/dispatch_table.h"
#include "platform/storage/stream.h"
#include "users_groups/com_node_link.h"
#include "users_groups/list_index.h"
#include "users_groups/navigator_node.h"

class ZARACWorkstnGroup final
    : public RenamableNavigatorNode<
          ZARACWorkstnGroup, DualDispatch<ZARACWorkstnGroup, IZARACWorkstnGroup>,
          IZARGUIDIdentification, IZARACWorkstnGroupSink, IPersistStream,
          Also<IPersistStream, IPersist>, IZARACWorkstationSink, IZARPropertyInspectorCustomEdit2,
          Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>,
          IZARACWorkstationsRemoval> {
 public:
  static constexpr bool kAggregatable = false;
  static constexpr uint32_t kRecordVersion = 1;
  static constexpr DISPID kNameId = 1;
  static constexpr DISPID kDescriptionId = 2;
  static constexpr LONG kCommandNewWorkstation = 51212;
  static constexpr size_t kMaxNameBytes = 15;

  ZARACWorkstnGroup();
  ~ZARACWorkstnGroup();

  static DispatchEntries<ZARACWorkstnGroup> DispatchMembers();

  // IDispatch, for the navigator's interfaces too: the group's own table.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* arg_error) override;

  // IZARACWorkstnGroup
  HRESULT get_Name(BSTR* name) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT get_Description(BSTR* description) override;
  HRESULT put_Description(BSTR description) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override;
  HRESULT Initialize(HWND window, IGdxExtensions* extensions, IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT Select() override;
  HRESULT RemoveFromNavigator() override;
  HRESULT IsWkstnInWkstnGroup(BSTR workstation) override;
  HRESULT GetWkstnGroupRestrictions(IUnknown** restrictions) override;

  // IZARGUIDIdentification
  HRESULT IsEqualGUID(GUID* guid) override;
  HRESULT GetGUID(GUID* guid) override;

  // IZARACWorkstnGroupSink
  HRESULT CanChangeName(GUID* group, BSTR name) override;
  HRESULT NameChanged(GUID* group) override;

  // IZARACWorkstationSink: the workstation-name rule and a workstation's removal.
  HRESULT CanChangeName(BSTR name, BSTR* group) override;
  HRESULT Delete(BSTR workstation) override;

  // IZARACWorkstationsRemoval
  HRESULT DeleteStale() override;

  // IPersistStream: the group's record after its leading GUID, which the list reads; Save writes
  // the whole record.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // The workstations in list order, each counted.
  std::vector<ComPtr<IZARACWorkstation>> WorkstationNodes() const;

  // IZARPropertyInspectorCustomEdit2: display names only.
  HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id,
                                  LONG* result) override;
  HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) override;
  HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT HasCustomEditDialog(DISPID id) override;

 protected:
  HRESULT Label(BSTR* name) override;
  int ImageOffset() const override { return 8; }
  bool HasChildNodes() const override { return has_children_; }
  bool AddsSorted() const override { return true; }
  bool RefillsChildren() const override { return false; }
  // Notifications stop at the group; the navigator shows the workstations.
  NodeList ChildNodes() override { return {}; }
  NodeList ShownChildren() override;
  LONG CompanionTopic() override { return 3270; }
  int ContextSubMenu() const override { return 8; }
  bool HandlesCommand(LONG command) const override;
  bool CommandEnabled(LONG command) override;
  HRESULT RunCommand(LONG command) override;
  bool HasCommandText(LONG command) const override;
  HRESULT DeleteCommand() override;
  LONG OwnPropChanged(const GUID* object, LONG property_id) override;
  void OwnObjectDeleted(const GUID* object) override;
  void ShutdownParts() override;
  HRESULT InspectedRecord(ComPtr<IDispatch>* record) override;
  bool InspectsReadOnly() override { return !node_state().EditAllowed(); }
  HRESULT SelectedInNavigator() override;
  void ShowPropertyHelp(IDispatch* object, DISPID id) override;
  HRESULT PutName(BSTR name) override { return put_Name(name); }

 private:
  using WorkstationLink = ComNodeLink<IZARACWorkstation, &IZARACWorkstation::RefreshNode>;

  // One workstation in list order, indexed by its name's code-page 1252 case key.
  struct Workstation : IndexKeys<std::u32string> {
    ComPtr<WorkstationLink> link;
  };

  std::vector<ComPtr<WorkstationLink>> Workstations() const;
  // The first workstation whose name equals `name` with code-page 1252 letters folded.
  std::optional<uint64_t> FindWorkstation(std::u16string_view name);
  uint64_t AdoptWorkstation(IZARACWorkstation* workstation);
  void ReindexWorkstation(uint64_t order);
  void ShowNewChild(WorkstationLink* link);
  HRESULT NewWorkstation();
  // Refuses with a message (only with a window): `caption_id` 0 is the rule's usual caption.
  HRESULT RefuseName(const std::string& message, int caption_id = 0);
  // Takes the group out of its list by identity.
  void RemoveFromList();
  void Audit(const std::string& message, int title_id);
  IUnknown* OwnUnknown() { return NodeUnknown(); }

  GUID guid_{};
  BSTR name_ = nullptr;
  BSTR description_ = nullptr;
  bool dirty_ = false;
  bool has_children_ = false;
  ListIndex<Workstation, std::u32string> workstations_;
  // A workstation this group let take a new name stores it after the check, and the check does
  // not say which one asked: the names are read again before the next look-up.
  bool renamed_ = false;
  ComPtr<IZQACWorkStnGroupRestrictions> restrictions_;
  ComPtr<IZARACWorkstationListSink> parent_;
};
