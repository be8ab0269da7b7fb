// ZARACWorkstation: one workstation of a workstation group (a computer name or an IPv4 address,
// and a description). A leaf of the navigator below its group; every name rule is its group's,
// asked through the group's IZARACWorkstationSink. It persists itself inside the group's record.
#pragma once

#include <cstdint>

#include "hostapi/property_hooks.h"
#include "idl/zar_ac_workstation.h"
#include "idl/zar_ac_workstation_sinks.h"
#include "platform/automation/dispatch_table.h"
#include "platform/storage/stream.h"
#include "users_groups/navigator_node.h"

class ZARACWorkstation final
    : public RenamableNavigatorNode<
          ZARACWorkstation, DualDispatch<ZARACWorkstation, IZARACWorkstation>, IPersistStream,
          Also<IPersistStream, IPersist>, IZARPropertyInspectorCustomEdit2,
          Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>,
          IZARACWorkstationsRemoval> {
 public:
  static constexpr bool kAggregatable = false;
  static constexpr uint32_t kRecordVersion = 1;
  static constexpr DISPID kNameId = 1;
  static constexpr DISPID kDescriptionId = 6;

  ZARACWorkstation() = default;
  ~ZARACWorkstation();

  static DispatchEntries<ZARACWorkstation> DispatchMembers();

  // IDispatch, for the navigator's interfaces too: the workstation's own table.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* arg_error) override;

  // IZARACWorkstation
  HRESULT get_Name(BSTR* name) override;
  HRESULT AddToNavigator(LONG tab, LONG parent_id, LONG image_list) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT Initialize(HWND window, IGdxExtensions* extensions, IUnknown* parent) override;
  HRESULT Select() override;
  HRESULT Shutdown() override;
  HRESULT get_Description(BSTR* description) override;
  HRESULT put_Description(BSTR description) override;
  HRESULT RemoveFromNavigator() override;
  HRESULT RefreshNode(LONG check_out_state) override;

  // IZARACWorkstationsRemoval
  HRESULT DeleteStale() override;

  // IPersistStream: version, name and description.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARPropertyInspectorCustomEdit2: display names, and the computer browser for the name.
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
  int ImageOffset() const override { return 9; }
  bool HasChildNodes() const override { return false; }
  bool AddsSorted() const override { return true; }
  LONG CompanionTopic() override { return 3280; }
  int ContextSubMenu() const override { return 9; }
  bool HandlesCommand(LONG command) const override;
  bool HasCommandText(LONG command) const override;
  HRESULT DeleteCommand() override;
  LONG PropertyHelpTopic(DISPID id) override;
  HRESULT InspectedRecord(ComPtr<IDispatch>* record) override;
  bool InspectsReadOnly() override { return !node_state().EditAllowed(); }
  HRESULT PutName(BSTR name) override { return put_Name(name); }

 private:
  bool InNavigator() const { return parent_ && node_state().node_id != 0; }

  BSTR name_ = nullptr;
  BSTR description_ = nullptr;
  bool dirty_ = false;
  // Only a workstation that its group has just made takes its first name without the rules.
  bool awaiting_first_name_ = true;
  // Kept until the workstation is destroyed.
  ComPtr<IZARACWorkstationSink> parent_;
};
