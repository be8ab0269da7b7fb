// ZARGatrixESigApprovalGroupProperties: the user group that provides each approver of an
// approval (check-in and destroy, first and second approver), kept by GUID and shown by name.
// The settings object embeds one at the data set's level; host components create their own as
// an override level, where a cell may say "the data set's group applies". It caches the data
// set's groups for names and drop-down lists, audits every change of a cell and persists the
// four GUIDs as one record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/dispatch_container.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_esig_approval_group_properties.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

// The text of a cell that names no group; loaded once from the language library and kept until
// the module is unloaded.
std::u16string_view NotAssignedText();

// The row or column of a cell for an action or approver bit: 1 gives 0, 2 and 3 give 1; false
// for values below 1 and from 4 up.
bool ApprovalCellIndex(LONG value, int* index);

// The companion help topic of a property (0: the object itself) at a level; 0 for none.
LONG ApprovalGroupHelpTopic(LONG context, DISPID id);

class ZARGatrixESigApprovalGroupProperties final
    : public ComObject<ZARGatrixESigApprovalGroupProperties,
                       DualDispatch<ZARGatrixESigApprovalGroupProperties,
                                    IZARGatrixESigApprovalGroupProperties>,
                       Also<IZARGatrixESigApprovalGroupProperties, IDispatch>, IZARDispatchNotify,
                       IPersistStream, Also<IPersistStream, IPersist>, IZARPropertyReadOnly,
                       IZARPropertyChangeHook, IPerPropertyBrowsing, IZARPropertyVisibility,
                       IZARPropertyInspectorCustomEdit2,
                       Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>,
                       IZARPropertyAutoExpand> {
 public:
  static constexpr uint32_t kRecordVersion = 1;
  static constexpr uint32_t kRecordSize = 4 + 4 * 16;
  static constexpr LONG kSettingsLevel = 0;
  static constexpr LONG kOverrideLevel = 1;
  // The properties of the four cells, row by row.
  static constexpr DISPID kFirstCellId = 49;
  static constexpr DISPID kLastCellId = 52;
  // Cookies of the drop-down list's fixed entries; the groups follow from 0.
  static constexpr DWORD kDefaultCookie = static_cast<DWORD>(-2);
  static constexpr DWORD kNotAssignedCookie = static_cast<DWORD>(-1);

  ZARGatrixESigApprovalGroupProperties();
  ~ZARGatrixESigApprovalGroupProperties();

  static DispatchEntries<ZARGatrixESigApprovalGroupProperties> DispatchMembers();

  // IZARGatrixESigApprovalGroupProperties
  HRESULT Initialize(IGdxConnect* login, IZARGatrix* manager, IZARESigApprovalGroupAudit* audit,
                     LONG read_only, LONG context) override;
  HRESULT RefreshGroups() override;
  HRESULT get_Property(LONG dispid, VARIANT* value) override;
  HRESULT AutoExpandNextTime() override;
  HRESULT GetApprovalGroup(LONG action, LONG approver, BSTR* group, GUID* group_guid) override;
  HRESULT PutApprovalGroup(LONG action, LONG approver, BSTR group, LONG initializing) override;
  HRESULT SetDefaultGroup(LONG action, LONG approver, GUID group_guid) override;
  HRESULT GetDefaultString(LONG action, LONG approver, BSTR* text) override;
  HRESULT GetNotAssignedString(BSTR* text) override;
  HRESULT SetReadOnly(LONG read_only) override;
  HRESULT get_ApprovalGroupCheckin1(BSTR* group) override;
  HRESULT put_ApprovalGroupCheckin1(BSTR group) override;
  HRESULT get_ApprovalGroupCheckin2(BSTR* group) override;
  HRESULT put_ApprovalGroupCheckin2(BSTR group) override;
  HRESULT get_ApprovalGroupDestroy1(BSTR* group) override;
  HRESULT put_ApprovalGroupDestroy1(BSTR group) override;
  HRESULT get_ApprovalGroupDestroy2(BSTR* group) override;
  HRESULT put_ApprovalGroupDestroy2(BSTR group) override;

  // IZARDispatchNotify
  HRESULT PropertyChanged() override;
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override;

  // IPersistStream: the record version and the four GUIDs; names are not stored.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARPropertyReadOnly
  HRESULT IsPropertyReadOnly(IDispatch* object, DISPID id, VARIANT_BOOL* read_only) override;

  // IZARPropertyChangeHook
  HRESULT BeforePropertyChange(IDispatch* object, DISPID id, VARIANT* new_value,
                               VARIANT* old_value, LONG reserved) override;
  HRESULT AfterPropertyChange(IDispatch* object, DISPID id) override;
  HRESULT QueryChangeOptions(IDispatch* object, DISPID id, LONG* options) override;

  // IPerPropertyBrowsing: only the lists; the inspector puts the chosen text itself.
  HRESULT GetDisplayString(DISPID id, BSTR* text) override;
  HRESULT MapPropertyToPage(DISPID id, CLSID* page) override;
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override;
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override;

  // IZARPropertyVisibility
  HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) override;

  // IZARPropertyInspectorCustomEdit2: display names only, no dialogs.
  HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id,
                                  LONG* result) override;
  HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) override;
  HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT HasCustomEditDialog(DISPID id) override;

  // IZARPropertyAutoExpand
  HRESULT ShouldAutoExpand(IDispatch* object, DISPID id) override;
  HRESULT ShouldAutoCollapse(IDispatch* object, DISPID id) override;

 private:
  struct Cell {
    GUID guid{};
    Bstr name;           // as shown now
    Bstr settings_name;  // the data set's group, for an override cell that defers to it
  };
  struct CachedGroup {
    ComPtr<IZARACGroupObj> group;
    Bstr name;
  };

  // The cell of an action and approver bit; null for an address that names none.
  Cell* FindCell(LONG action, LONG approver);
  // The override level's text for a cell that defers to the data set's group.
  std::u16string DefaultText(const Cell& cell) const;

  // Fetches the manager's groups and gives the cells their names, once until RefreshGroups.
  void EnsureGroupCache();
  void ClearGroupCache();
  GUID FindGroupGuid(std::u16string_view name);
  Bstr FindGroupName(const GUID& guid);

  HRESULT ShowHelp(DISPID id);

  ComPtr<IGdxConnect> login_;
  ComPtr<IZARGatrix> manager_;
  ComPtr<IZARESigApprovalGroupAudit> audit_;
  Bstr help_file_;
  bool read_only_ = true;
  bool dirty_ = false;
  LONG context_ = kSettingsLevel;
  bool auto_expand_ = false;
  uint32_t record_version_ = 0;
  std::array<std::array<Cell, 2>, 2> cells_;

  bool cache_valid_ = false;
  // In name order; names equal but for letter case keep the manager's order.
  std::vector<CachedGroup> groups_;
  // Folded name to the first group of that name in groups_.
  std::unordered_map<std::string, size_t> group_by_name_;
};
