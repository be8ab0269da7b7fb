// ZARGatrixESigProperties: the electronic-signature configuration of the data set (approvers per
// approval, the default signature type, the prompts of the signer and verification dialogs, the
// comments offered to each approver). The settings object embeds it, persists its values in its
// own stream and shows it in the inspector; it embeds the approval-group configuration in turn
// and writes that object's audit entries.
#pragma once

#include "hostapi/dispatch_container.h"
#include "hostapi/host_framework.h"
#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "idl/zar_gatrix_esig_approval_group_properties.h"
#include "idl/zar_gatrix_esig_properties.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

class ZARGatrixESigProperties final
    : public ComObject<
          ZARGatrixESigProperties,
          DualDispatch<ZARGatrixESigProperties, IZARGatrixESigProperties>,
          Also<IZARGatrixESigProperties, IDispatch>, IZARDispatchNotify, IPersistStream,
          Also<IPersistStream, IPersist>, IZARPropertyReadOnly, IZARPropertyChangeHook,
          IPerPropertyBrowsing, IZARPropertyVisibility, IZARPropertyInspectorCustomEdit2,
          Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>,
          IZARPropertyAutoExpand, IZARESigApprovalGroupAudit, IZARESigValues> {
 public:
  static constexpr uint32_t kRecordVersion = 1;
  static constexpr LONG kDefaultLevel = 1;
  static constexpr LONG kDefaultType = 3;
  // The dispatch ids of the members, in type-library order.
  static constexpr DISPID kInitializeId = 28;
  static constexpr DISPID kPropertyId = 29;
  static constexpr DISPID kSetReadOnlyId = 30;
  static constexpr DISPID kApprovalLevelId = 31;
  static constexpr DISPID kDefaultESigTypeId = 32;
  static constexpr DISPID kApprovalGroupPropertiesId = 33;
  static constexpr DISPID kAuditList1Id = 34;
  static constexpr DISPID kAuditList2Id = 35;
  static constexpr DISPID kVerifyPromptId = 36;
  static constexpr DISPID kApprovalPromptId = 37;

  ZARGatrixESigProperties();
  ~ZARGatrixESigProperties() override;

  // Creates the embedded approval-group object; without it there is no object.
  HRESULT FinalConstruct();
  void FinalRelease();

  static DispatchEntries<ZARGatrixESigProperties> DispatchMembers();

  // Where help is shown; the module's host framework object unless a test gives another.
  void SetHostFramework(IHostFramework* host_framework) { host_framework_ = host_framework; }

  // IZARGatrixESigProperties
  HRESULT Initialize(IGdxConnect* login, LONG read_only) override;
  HRESULT get_Property(LONG dispid, VARIANT* value) override;
  HRESULT SetReadOnly(LONG read_only) override;
  HRESULT get_ApprovalLevel(LONG* level) override;
  HRESULT put_ApprovalLevel(LONG level) override;
  HRESULT get_DefaultESigType(LONG* type) override;
  HRESULT put_DefaultESigType(LONG type) override;
  HRESULT get_ApprovalGroupProperties(VARIANT* value) override;
  HRESULT put_ApprovalGroupProperties(VARIANT value) override;
  HRESULT get_ApprovalAuditList1(BSTR* text) override;
  HRESULT put_ApprovalAuditList1(BSTR text) override;
  HRESULT get_ApprovalAuditList2(BSTR* text) override;
  HRESULT put_ApprovalAuditList2(BSTR text) override;
  HRESULT get_ApprovalPrompt(BSTR* text) override;
  HRESULT put_ApprovalPrompt(BSTR text) override;
  HRESULT get_VerifyPrompt(BSTR* text) override;
  HRESULT put_VerifyPrompt(BSTR text) override;

  // IZARDispatchNotify
  HRESULT PropertyChanged() override;
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override;

  // IPersistStream: only the record's version; the values travel in the settings' stream.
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

  // IPerPropertyBrowsing: the names of the two numbers' values.
  HRESULT GetDisplayString(DISPID id, BSTR* text) override;
  HRESULT MapPropertyToPage(DISPID id, CLSID* page) override;
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override;
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override;

  // IZARPropertyVisibility
  HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) override;

  // IZARPropertyInspectorCustomEdit2: the lists and prompts are edited in their own dialogs.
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

  // IZARESigApprovalGroupAudit
  HRESULT AuditApprovalGroupChange(LONG action_bit, LONG approver_bit, BSTR previous_group,
                                   BSTR new_group) override;

  // IZARESigValues
  HRESULT GetValues(LONG* level, LONG* type, BSTR* approval_prompt, BSTR* verify_prompt,
                    BSTR* audit_list1, BSTR* audit_list2) override;
  HRESULT SetValues(LONG level, LONG type, BSTR approval_prompt, BSTR verify_prompt,
                    BSTR audit_list1, BSTR audit_list2) override;
  HRESULT GetAuditList(LONG approver, BSTR* list) override;
  HRESULT SetAutoExpand() override;

 private:
  static HRESULT GetNumber(LONG held, LONG* value);
  // A copy of the text; an empty one is handed out as null.
  static HRESULT GetText(const Bstr& held, BSTR* text);
  // The range check, then the equality test, then the audit entry (the old and the new value's
  // names in `message_id`) and the store.
  HRESULT PutNumber(LONG* slot, LONG value, LONG lowest, LONG highest, int message_id,
                    std::string (*name)(LONG));
  // The equality test on the texts as the rest of the system sees them, then the audit entry
  // (`message_id`) and the store.
  HRESULT PutText(Bstr* slot, BSTR value, int message_id);
  // Texts compare as the rest of the system sees them: their multibyte forms up to the first
  // zero unit, exactly, a null text equal to an empty one.
  static bool TextsEqual(BSTR a, BSTR b);
  HRESULT GetListDisplayText(const Bstr& list, BSTR* text);
  // One entry of the settings' audit trail; its outcome never stops a change.
  void Audit(std::string_view message);
  // The companion help of the property `id` (0: the object itself).
  HRESULT ShowPropertyHelp(DISPID id);

  ComPtr<IGdxConnect> login_;
  ComPtr<IHostFramework> host_framework_;
  ComPtr<IZARGatrixESigApprovalGroupProperties> approval_groups_;
  Bstr help_file_;
  bool read_only_ = true;
  bool dirty_ = false;
  bool auto_expand_ = false;
  LONG level_ = kDefaultLevel;
  LONG type_ = kDefaultType;
  Bstr approval_prompt_;
  Bstr verify_prompt_;
  Bstr audit_list1_;
  Bstr audit_list2_;
  uint32_t record_version_ = 0;
};
