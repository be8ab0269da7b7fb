// The settings edited in their own dialogs: plant areas and the auto lock-out screen.
#include "settings/gatrix_properties.h"

#include "module/extension_module.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/ui/message_box.h"
#include "settings/auto_lock_out_dialog.h"
#include "settings/plant_areas_dialog.h"

namespace {

// The dispatch ids of the two settings with their own dialogs; HasOwnDialog is the one test behind
// both SupportCustomEditDialog and HasCustomEditDialog.
constexpr DISPID kPlantAreasId = 21;
constexpr DISPID kAutoLockOutId = 22;

bool HasOwnDialog(DISPID id) { return id == kPlantAreasId || id == kAutoLockOutId; }

}  // namespace

HRESULT ZARGatrixProperties::SupportCustomEditDialog(IDispatch*, DISPID id, LONG* result) {
  return AnswerOut(result, LONG{HasOwnDialog(id) ? 1 : 0});
}

// A cancelled dialog returns S_FALSE and leaves *result untouched. OK returns S_OK with *result
// set to 1. Any other id returns S_FALSE with *result set to 0.
HRESULT ZARGatrixProperties::DisplayCustomEditDialog(HWND, IDispatch*, DISPID id, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result == nullptr) return E_POINTER;
  // Both dialogs start from the values as stored, never from the getters' display texts.
  if (id == kPlantAreasId) {
    Bstr stored;
    if (HRESULT hr = GetPlantAreaRawData(stored.Out()); FAILED(hr)) return hr;
    PlantAreasDlg dialog(Utf8FromBstr(stored.Get()));
    if (dialog.DoModal() != IDOK) return S_FALSE;
    const Bstr chosen = BstrFromUtf8(dialog.GetResult());
    // Only a text that differs unit by unit is handed on, so pressing OK on an unchanged list
    // audits nothing. A change of letter case alone passes here but put_PlantAreas then ignores
    // it.
    if (chosen.View() != stored.View()) put_PlantAreas(chosen.Get());
    *result = 1;
    return S_OK;
  }
  if (id == kAutoLockOutId) {
    LONG timeout = 0;
    LONG speed = 0;
    Bstr text;
    if (HRESULT hr = GetScreenSaverSetup(&timeout, &speed, text.Out()); FAILED(hr)) return hr;
    AutoLockOutDlg dialog(timeout, speed, Utf8FromBstr(text.Get()));
    if (dialog.DoModal() != IDOK) return S_FALSE;
    // All three values go to UpdateAutoLockOutParams. It compares each with the stored one and
    // audits only those that changed.
    UpdateAutoLockOutParams(dialog.timeout(), dialog.speed(), BstrFromUtf8(dialog.text()).Get());
    *result = 1;
    return S_OK;
  }
  *result = 0;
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

// Answers by S_OK or S_FALSE instead of a LONG out value, for the same two ids as
// SupportCustomEditDialog.
HRESULT ZARGatrixProperties::HasCustomEditDialog(DISPID id) {
  return HasOwnDialog(id) ? S_OK : S_FALSE;
}
