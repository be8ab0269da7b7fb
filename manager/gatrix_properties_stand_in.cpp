/*
 * Answers the settings interface, IDispatch and IPersistStream for the manager without holding any
 * setting of its own. Most methods return E_NOTIMPL at once. The few getters that do answer go
 * through Answer, which refuses a null out-pointer with E_POINTER. The only state is kept_: Load
 * hands it the incoming stream, and Save and GetSizeMax both work from it, so what they produce
 * depends on whether Load was called and what it was given. Initialize keeps none of the four
 * pointers it receives, so no order between Initialize and Load is needed.
 */
#include "manager/gatrix_properties_stand_in.h"

#include "idl/gatrix_classes.h"

namespace {

// Writes value through out and returns S_OK, or returns E_POINTER without writing when out is
// null. T is deduced from both arguments, so their types must agree exactly.
template <typename T>
HRESULT Answer(T value, T* out) {
  if (out == nullptr) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace

// The literal is 0u rather than 0 so that T deduces as unsigned int, matching UINT*. The caller
// learns there is no type information.
HRESULT GatrixPropertiesStandIn::GetTypeInfoCount(UINT* count) { return Answer(0u, count); }
HRESULT GatrixPropertiesStandIn::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  // The out-pointer is cleared before failing, so a caller that releases *info whatever the result
  // never touches an unset pointer.
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT GatrixPropertiesStandIn::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT GatrixPropertiesStandIn::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                        EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// Returns S_OK and stores none of the pointers, so no reference is taken and none needs releasing
// later.
HRESULT GatrixPropertiesStandIn::Initialize(IZARGatrix*, IZARPropertyDispatch*, IGdxConnect*,
                                            IZARFrameWorkSink*) {
  return S_OK;
}
HRESULT GatrixPropertiesStandIn::GetApprovalPromptRawData(LONG, BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::GetPlantAreaRawData(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::GetScreenSaverSetup(LONG*, LONG*, BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::UpdateAutoLockOutParams(LONG, LONG, BSTR) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::RefreshGroups() { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ApprovalLevel(LONG*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_DefaultESigType(LONG*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ApprovalAuditList1(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ApprovalAuditList2(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_VerifyPrompt(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ApprovalPrompt(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::AutoExpandESigProps() { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_Property(LONG, VARIANT*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::GetDefaultApprovalGroup(LONG, LONG, BSTR*, GUID*) {
  return E_NOTIMPL;
}

HRESULT GatrixPropertiesStandIn::get_SecurityProvider(LONG* provider) {
  // The explicit LONG is required because the literal 0 is int, which would clash with the LONG*
  // argument during deduction. The provider reported is always 0.
  return Answer<LONG>(0, provider);
}
HRESULT GatrixPropertiesStandIn::put_SecurityProvider(LONG) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_AutoLogin(VARIANT_BOOL* value) {
  return Answer(VARIANT_FALSE, value);
}
HRESULT GatrixPropertiesStandIn::put_AutoLogin(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ClearPreviousUserName(VARIANT_BOOL* value) {
  return Answer(VARIANT_FALSE, value);
}
HRESULT GatrixPropertiesStandIn::put_ClearPreviousUserName(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_RequireCheckinComment(VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_RequireCheckinComment(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_RequireCheckoutComment(VARIANT_BOOL*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_RequireCheckoutComment(VARIANT_BOOL) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_PlantAreas(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_PlantAreas(BSTR) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_AutoLockOut(BSTR*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_AutoLockOut(BSTR) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_MinPasswordLength(LONG*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_MinPasswordLength(LONG) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ESigStatus(LONG*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_ESigStatus(LONG) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_ESigProperties(VARIANT*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_ESigProperties(VARIANT) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::get_PwsdChgWarningPeriod(LONG*) { return E_NOTIMPL; }
HRESULT GatrixPropertiesStandIn::put_PwsdChgWarningPeriod(LONG) { return E_NOTIMPL; }

HRESULT GatrixPropertiesStandIn::GetClassID(CLSID* clsid) {
  return Answer(CLSID_ZARGatrixProperties, clsid);
}
// Always S_FALSE: every put_ method fails and only Load changes kept_, so there is never an
// unsaved change.
HRESULT GatrixPropertiesStandIn::IsDirty() { return S_FALSE; }
// The empty form is no bytes at all.
HRESULT GatrixPropertiesStandIn::Load(IStream* stream) { return kept_.Load(stream); }
// The clear-dirty flag is ignored because there is no dirty state. The {} form passed here must
// match the one in GetSizeMax, or the reported size would describe a different form from the one
// written.
HRESULT GatrixPropertiesStandIn::Save(IStream* stream, BOOL) { return kept_.Save(stream, {}); }
// A null size is refused before kept_ is consulted; otherwise the whole count goes into the 64-bit
// QuadPart.
HRESULT GatrixPropertiesStandIn::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  size->QuadPart = kept_.SaveSize({});
  return S_OK;
}
