// ZARGatrixProperties: the data set's access-control settings (security provider, login options,
// comment requirements, plant areas, auto lock-out, password rules, e-signature switch). It
// embeds the e-signature configuration, which embeds the approval-group configuration, audits
// every change and reads and writes the "ACProperties" stream.
#pragma once

#include <cstdint>

#include "hostapi/dispatch_container.h"
#include "hostapi/help.h"
#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_esig_approval_group_properties.h"
#include "idl/zar_gatrix_esig_properties.h"
#include "idl/zar_gatrix_properties.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

class ZARGatrixProperties
    : public ComObject<ZARGatrixProperties,
                       DualDispatch<ZARGatrixProperties, IZARGatrixProperties>,
                       Also<IZARGatrixProperties, IDispatch>, IZARDispatchNotify, IPersistStream,
                       Also<IPersistStream, IPersist>, IZARPropertyReadOnly,
                       IZARPropertyChangeHook, IPerPropertyBrowsing, IZARPropertyVisibility,
                       IZARPropertyInspectorCustomEdit2,
                       Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>> {
 public:
  static constexpr uint32_t kStreamVersion = 10;

  ZARGatrixProperties();
  ~ZARGatrixProperties();
  ZARGatrixProperties(const ZARGatrixProperties&) = delete;
  ZARGatrixProperties& operator=(const ZARGatrixProperties&) = delete;

  HRESULT FinalConstruct();
  void FinalRelease();

  static DispatchEntries<ZARGatrixProperties> DispatchMembers();

  // IZARGatrixProperties
  HRESULT Initialize(IZARGatrix* manager, IZARPropertyDispatch* inspector, IGdxConnect* login,
                     IZARFrameWorkSink* sink) override;
  HRESULT GetApprovalPromptRawData(LONG prompt_number, BSTR* text) override;
  HRESULT GetPlantAreaRawData(BSTR* text) override;
  HRESULT GetScreenSaverSetup(LONG* timeout, LONG* speed, BSTR* text) override;
  HRESULT UpdateAutoLockOutParams(LONG timeout, LONG speed, BSTR text) override;
  HRESULT RefreshGroups() override;
  HRESULT get_ApprovalLevel(LONG* level) override;
  HRESULT get_DefaultESigType(LONG* type) override;
  HRESULT get_ApprovalAuditList1(BSTR* text) override;
  HRESULT get_ApprovalAuditList2(BSTR* text) override;
  HRESULT get_VerifyPrompt(BSTR* text) override;
  HRESULT get_ApprovalPrompt(BSTR* text) override;
  HRESULT AutoExpandESigProps() override;
  HRESULT get_Property(LONG dispid, VARIANT* value) override;
  HRESULT GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                  GUID* group_guid) override;
  HRESULT get_SecurityProvider(LONG* provider) override;
  HRESULT put_SecurityProvider(LONG provider) override;
  HRESULT get_AutoLogin(VARIANT_BOOL* value) override;
  HRESULT put_AutoLogin(VARIANT_BOOL value) override;
  HRESULT get_ClearPreviousUserName(VARIANT_BOOL* value) override;
  HRESULT put_ClearPreviousUserName(VARIANT_BOOL value) override;
  HRESULT get_RequireCheckinComment(VARIANT_BOOL* value) override;
  HRESULT put_RequireCheckinComment(VARIANT_BOOL value) override;
  HRESULT get_RequireCheckoutComment(VARIANT_BOOL* value) override;
  HRESULT put_RequireCheckoutComment(VARIANT_BOOL value) override;
  HRESULT get_PlantAreas(BSTR* text) override;
  HRESULT put_PlantAreas(BSTR text) override;
  HRESULT get_AutoLockOut(BSTR* text) override;
  HRESULT put_AutoLockOut(BSTR text) override;
  HRESULT get_MinPasswordLength(LONG* length) override;
  HRESULT put_MinPasswordLength(LONG length) override;
  HRESULT get_ESigStatus(LONG* status) override;
  HRESULT put_ESigStatus(LONG status) override;
  HRESULT get_ESigProperties(VARIANT* value) override;
  HRESULT put_ESigProperties(VARIANT value) override;
  HRESULT get_PwsdChgWarningPeriod(LONG* days) override;
  HRESULT put_PwsdChgWarningPeriod(LONG days) override;

  // IZARDispatchNotify
  HRESULT PropertyChanged() override;
  HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) override;

  // IPersistStream: the "ACProperties" stream.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARPropertyReadOnly
  HRESULT IsPropertyReadOnly(IDispatch* object, DISPID id, VARIANT_BOOL* read_only) override;

  // IZARPropertyChangeHook: the guard before the security provider changes.
  HRESULT BeforePropertyChange(IDispatch* object, DISPID id, VARIANT* new_value,
                               VARIANT* old_value, LONG reserved) override;
  HRESULT AfterPropertyChange(IDispatch* object, DISPID id) override;
  HRESULT QueryChangeOptions(IDispatch* object, DISPID id, LONG* options) override;

  // IPerPropertyBrowsing: the drop-down lists of the provider and the signature status.
  HRESULT GetDisplayString(DISPID id, BSTR* text) override;
  HRESULT MapPropertyToPage(DISPID id, CLSID* page) override;
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override;
  HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) override;

  // IZARPropertyVisibility
  HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) override;

  // IZARPropertyInspectorCustomEdit2: plant areas and auto lock-out have their own dialogs.
  HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id,
                                  LONG* result) override;
  HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) override;
  HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT HasCustomEditDialog(DISPID id) override;

 private:
  // The settings this object holds itself, as a new object has them.
  struct OwnFields {
    LONG security_provider = 0;
    VARIANT_BOOL auto_login = 0;
    VARIANT_BOOL clear_previous_user_name = 0;
    VARIANT_BOOL require_checkin_comment = 0;
    VARIANT_BOOL require_checkout_comment = 0;
    // Held as stored: a null and an empty text save differently.
    Bstr plant_areas;
    LONG lock_out_timeout = 0;
    LONG lock_out_speed = 0;
    Bstr lock_out_text;
    LONG min_password_length = 0;
    LONG esig_status = 0;
    LONG warning_period = 0;
  };

  // Stores a boolean and audits it with `on_id` or `off_id`; equal values change nothing.
  HRESULT PutFlag(VARIANT_BOOL OwnFields::*field, VARIANT_BOOL value, int on_id, int off_id);
  // One audit entry of the settings, posted whether or not the host audits (see the source).
  void AuditChange(const std::string& message);
  // The range warning of the two password settings, owned by the host's main window.
  void WarnOutOfRange();
  // Tells the host which authentication it uses now; silent on every failure.
  void PublishSecurityProvider(LONG provider);
  // The companion help topic of a property of this object; E_FAIL without the help service.
  HRESULT ShowPropertyHelp(DISPID id);
  // The guard's step before Windows authentication: the built-in administrator user mapped to
  // a Windows account through the account dialog; a failure vetoes the change.
  HRESULT MapAdministratorAccount();
  // The inspector's IZARPropertyDispatch2, when it has one.
  ComPtr<IZARPropertyDispatch2> Inspector2() const;
  // The embedded objects' other interfaces; null when they do not answer.
  ComPtr<IZARESigValues> ESigValues() const;
  ComPtr<IPersistStream> ESigPersist() const;
  ComPtr<IPersistStream> ApprovalPersist() const;

  // The stream's fields 1 to 18 and 21 around the two embedded records.
  HRESULT SaveFields(IStream* stream, BOOL clear_dirty);
  HRESULT LoadFields(IStream* stream);

  OwnFields fields_;
  bool dirty_ = false;
  uint32_t loaded_version_ = 0;
  LONG win_nt_ = 0;

  ComPtr<IZARGatrix> manager_;
  ComPtr<IZARPropertyDispatch> inspector_;
  ComPtr<IGdxConnect> login_;
  ComPtr<IZARHelp> help_;
  Bstr help_file_;

  ComPtr<IZARGatrixESigProperties> esig_;
  ComPtr<IZARGatrixESigApprovalGroupProperties> approval_groups_;
};
