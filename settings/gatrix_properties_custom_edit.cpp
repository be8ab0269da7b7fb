// The settings edited in their own dialogs: plant areas and the auto lock-out screen.
#include "settings/gatrix_properties.h"

#include "platform/com/out_value.h"

HRESULT ZARGatrixProperties::SupportCustomEditDialog(IDispatch*, DISPID, LONG* result) {
  return AnswerOut(result, LONG{0});
}

HRESULT ZARGatrixProperties::DisplayCustomEditDialog(HWND, IDispatch*, DISPID, LONG* result) {
  if (result) *result = 0;
  return S_FALSE;
}

HRESULT ZARGatrixProperties::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  return AnswerOut(result, LONG{0});
}

HRESULT ZARGatrixProperties::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  return AnswerOut(icon, HBITMAP{nullptr});
}

HRESULT ZARGatrixProperties::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  return AnswerOut(result, LONG{0});
}

HRESULT ZARGatrixProperties::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text, LONG* result) {
  if (text) *text = nullptr;
  return AnswerOut(result, LONG{0});
}

HRESULT ZARGatrixProperties::HasCustomEditDialog(DISPID) { return S_FALSE; }
