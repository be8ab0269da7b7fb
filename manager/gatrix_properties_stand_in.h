// Stand-in for the settings object until the settings are stored: the own user list as the
// security provider, no automatic login, the previous user name kept, and the "ACProperties"
// stream it loaded written back unchanged (nothing when it loaded none). Every other setting
// answers E_NOTIMPL.
#pragma once

#include "idl/zar_gatrix_properties.h"
#include "manager/kept_stream_bytes.h"
#include "platform/com/com_object.h"
#include "platform/storage/stream.h"

// ComObject is given IZARGatrixProperties, IDispatch (named through Also<IZARGatrixProperties,
// IDispatch>) and IPersistStream as the interfaces this class answers. IDispatch calls land on the
// four overrides that follow.
class GatrixPropertiesStandIn
    : public ComObject<GatrixPropertiesStandIn, IZARGatrixProperties,
                       Also<IZARGatrixProperties, IDispatch>, IPersistStream> {
 public:
  // IDispatch: only early-bound callers so far.
  HRESULT GetTypeInfoCount(UINT* count) override;
  // Clears *info and fails, which is consistent with GetTypeInfoCount reporting 0.
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  // This and Invoke both fail with E_NOTIMPL, so a lookup by name or a call by DISPID gets
  // nothing. Callers must use the interface methods directly.
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argument_error) override;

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
  // Reports 0 through Answer. Because put_SecurityProvider fails, this answer never changes.
  HRESULT get_SecurityProvider(LONG* provider) override;
  HRESULT put_SecurityProvider(LONG provider) override;
  // This and get_ClearPreviousUserName both report VARIANT_FALSE, and their put_ methods fail, so
  // callers always see the same two answers.
  HRESULT get_AutoLogin(VARIANT_BOOL* value) override;
  HRESULT put_AutoLogin(VARIANT_BOOL value) override;
  HRESULT get_ClearPreviousUserName(VARIANT_BOOL* value) override;
  HRESULT put_ClearPreviousUserName(VARIANT_BOOL value) override;
  // Unlike the three getters above, this getter and the ones after it refuse with E_NOTIMPL and
  // leave the out-value unwritten, so a caller must check the result before reading it.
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

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  // The only method that feeds kept_.
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  // Reports the size kept_ gives for the same empty form that Save passes.
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

 private:
  // The only state: Load fills it, Save and GetSizeMax read it, and no other method touches it.
  KeptStreamBytes kept_;
};
