/*
 * Implements the workstation-list double: its IDispatch methods report no type information and
 * refuse late-bound calls, while its start-up, navigator, refresh and shut-down calls succeed with
 * no effect. Its group queries report zero groups. LoadWorkstations hands the stream to `kept_`,
 * and SaveWorkstations has `kept_` write it back, passing kEmptyWorkstations as the bytes for a
 * list that loaded nothing.
 */
#include "tests/manager/workstation_list_double.h"

#include <string_view>

namespace {

// The empty form: version 1, then the group count 0.
constexpr std::string_view kEmptyWorkstations("\1\0\0\0\0\0\0\0", 8);

}  // namespace

HRESULT WorkstationListDouble::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT WorkstationListDouble::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  // The output is cleared before the refusal, so a caller never reads an unset pointer.
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT WorkstationListDouble::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}
HRESULT WorkstationListDouble::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                       EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

HRESULT WorkstationListDouble::Initialize(HWND, IGdxExtensions*) { return S_OK; }
HRESULT WorkstationListDouble::AddToNavigator(LONG, LONG, LONG) { return S_OK; }
HRESULT WorkstationListDouble::Shutdown() { return S_OK; }
HRESULT WorkstationListDouble::RemoveFromNavigator() { return S_OK; }
HRESULT WorkstationListDouble::RefreshNodes(LONG) { return S_OK; }
HRESULT WorkstationListDouble::LoadWorkstations(IStream* stream) { return kept_.Load(stream); }
HRESULT WorkstationListDouble::SaveWorkstations(IStream* stream) {
  return kept_.Save(stream, kEmptyWorkstations);
}

HRESULT WorkstationListDouble::GetWorkstnGroupCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT WorkstationListDouble::GetWorkstnGroupList(LONG, LONG* actual_size, IZARACWorkstnGroup**) {
  // Zero groups with S_OK, whatever `max_size` is; the group array is not touched.
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  return S_OK;
}

HRESULT WorkstationListDouble::GetPermsFromWkstnGroups(BSTR, LONG, IZARACWorkstnGroup**, GUID*,
                                                        IUnknown**) {
  return S_OK;
}
