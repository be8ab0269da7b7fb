/*
 * Implements the workstation list interfaces with no groups. The dispatch methods offer no type
 * information and answer E_NOTIMPL. Start-up, shut-down and navigator calls succeed and do
 * nothing, and the count and list queries report zero. The stream is handed to kept_ on load and
 * given back to kept_, with kEmptyWorkstations, on save.
 */
#include "manager/workstation_list_stand_in.h"

#include <string_view>

namespace {

// The empty form: version 1, then the group count 0.
constexpr std::string_view kEmptyWorkstations("\1\0\0\0\0\0\0\0", 8);

}  // namespace

HRESULT WorkstationListStandIn::GetTypeInfoCount(UINT* count) {
  // A count of 0 tells automation clients there is no type information to ask for, which agrees
  // with GetTypeInfo failing.
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT WorkstationListStandIn::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  // The out-pointer is cleared so the failure leaves no unset pointer behind.
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT WorkstationListStandIn::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT WorkstationListStandIn::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                       EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT WorkstationListStandIn::Initialize(HWND, IGdxExtensions*) { return S_OK; }
HRESULT WorkstationListStandIn::AddToNavigator(LONG, LONG, LONG) { return S_OK; }
HRESULT WorkstationListStandIn::Shutdown() { return S_OK; }
HRESULT WorkstationListStandIn::RemoveFromNavigator() { return S_OK; }
HRESULT WorkstationListStandIn::RefreshNodes(LONG) { return S_OK; }
HRESULT WorkstationListStandIn::LoadWorkstations(IStream* stream) { return kept_.Load(stream); }
HRESULT WorkstationListStandIn::SaveWorkstations(IStream* stream) {
  return kept_.Save(stream, kEmptyWorkstations);
}

HRESULT WorkstationListStandIn::GetWorkstnGroupCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT WorkstationListStandIn::GetWorkstnGroupList(LONG, LONG* actual_size, IZARACWorkstnGroup**) {
  // Only the count is written, as 0; the array is left as the caller gave it.
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  return S_OK;
}

HRESULT WorkstationListStandIn::GetPermsFromWkstnGroups(BSTR, LONG, IZARACWorkstnGroup**, GUID*,
                                                        IUnknown**) {
  return S_OK;
}
