// ZARGatrix's answers from the settings object: its values as the host's components read them,
// the plant areas as a list, the workstation groups, and the settings shown in the property
// inspector when the root node is selected or the check-out changes.
#include <string_view>

#include "hostapi/dispatch_container.h"
#include "manager/gatrix_manager.h"
#include "module/extension_module.h"
#include "platform/resources/module_state.h"

namespace {

constexpr char16_t kSettingsHelpFile[] = u"VEDUZar.chm";
constexpr LONG kSettingsHelpTopic = 3100;
// The inspector's read-only argument: anything but 0 keeps every property unchangeable.
constexpr LONG kEditable = 0;
constexpr LONG kReadOnly = -1;

// Runs `read` on the settings into an output that is cleared first. The answer is S_OK whatever
// the settings said: the callers take the cleared value as the setting's absence.
template <typename T, typename Read>
HRESULT ReadSetting(IZARGatrixProperties* settings, T* out, Read read) {
  if (settings == nullptr) return E_NOTIMPL;
  if (out == nullptr) return E_POINTER;
  *out = T{};
  read(settings, out);
  return S_OK;
}

// The non-empty lines of `text`, each ended by CR LF (the last one need not be), into `out` as
// new BSTRs, at most `max_size` of them; the number written.
LONG SplitPlantAreas(std::u16string_view text, LONG max_size, BSTR* out) {
  constexpr std::u16string_view kLineEnd = u"\r\n";
  LONG filled = 0;
  size_t start = 0;
  while (filled < max_size && start < text.size()) {
    size_t end = text.find(kLineEnd, start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start) out[filled++] = Bstr(text.substr(start, end - start)).Detach();
    start = end + kLineEnd.size();
  }
  return filled;
}

}  // namespace

IZARGatrixProperties* ZARGatrix::ActiveSettings() const {
  return inactive_ ? nullptr : settings_.Get();
}

IZARACWorkstationList* ZARGatrix::ActiveWorkstationList() const {
  return inactive_ ? nullptr : workstation_list_.Get();
}

// ---- Root node ----

HRESULT ZARGatrix::OnSelect(LONG) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (settings) settings->AutoExpandESigProps();
  ComPtr<IZARHelp> help(help_);
  if (help) help->ShowCompanionTopic(Bstr(kSettingsHelpFile).Get(), kSettingsHelpTopic);
  ShowSettingsInInspector();
  return S_OK;
}

void ZARGatrix::ShowSettingsInInspector() {
  ComPtr<IZARPropertyDispatch> inspector(inspector_);
  if (!inspector) return;
  inspector->ReleaseObject();
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return;
  // The approval groups' names are read again, as the group list may have changed meanwhile.
  settings->RefreshGroups();
  ComPtr<IZARDispatchNotify> notify;
  ComQuery(settings.Get(), &notify);
  ComPtr<IZARPropertyDispatch3> show;
  if (FAILED(ComQuery(inspector.Get(), &show)) || !show) return;
  show->ShowObject(settings.Get(), notify.Get(), checked_out_by_me_ ? kEditable : kReadOnly);
}

// ---- IZARGatrix3 ----

HRESULT ZARGatrix::GetAutoLockOutParams(LONG* timeout, LONG* speed, BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return E_NOTIMPL;
  if (timeout == nullptr || speed == nullptr || text == nullptr) return E_POINTER;
  *timeout = 0;
  *speed = 0;
  *text = nullptr;
  settings->GetScreenSaverSetup(timeout, speed, text);
  return S_OK;
}

HRESULT ZARGatrix::GetPlantAreas(LONG max_size, LONG* actual_size, BSTR* plant_areas) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return E_NOTIMPL;
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  if (max_size > 0 && plant_areas == nullptr) return E_POINTER;
  Bstr text;
  // A settings object that cannot answer has no plant areas.
  if (FAILED(settings->GetPlantAreaRawData(text.Out()))) return S_OK;
  *actual_size = SplitPlantAreas(text.View(), max_size, plant_areas);
  return S_OK;
}

// ---- IZARGatrix4 ----

HRESULT ZARGatrix::GetWorkstnGroupCount(LONG* count) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACWorkstationList> list(ActiveWorkstationList());
  if (!list) return E_NOTIMPL;
  return list->GetWorkstnGroupCount(count);
}

HRESULT ZARGatrix::GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                                       IZARACWorkstnGroup** groups) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACWorkstationList> list(ActiveWorkstationList());
  if (!list) return E_NOTIMPL;
  return list->GetWorkstnGroupList(max_size, actual_size, groups);
}

// ---- IZARGatrix5 ----

HRESULT ZARGatrix::get_Property(LONG dispid, VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return E_NOTIMPL;
  return settings->get_Property(dispid, value);
}

HRESULT ZARGatrix::GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                           GUID* group_guid) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return E_NOTIMPL;
  return settings->GetDefaultApprovalGroup(action, approver, group, group_guid);
}

// ---- IZARGatrix_Priv ----

HRESULT ZARGatrix::GetCheckinCommentRequired(VARIANT_BOOL* required) {
  ModuleStateScope scope(ExtensionModuleState());
  return ReadSetting(ActiveSettings(), required, [](IZARGatrixProperties* s, VARIANT_BOOL* out) {
    s->get_RequireCheckinComment(out);
  });
}

HRESULT ZARGatrix::GetCheckoutCommentRequired(VARIANT_BOOL* required) {
  ModuleStateScope scope(ExtensionModuleState());
  return ReadSetting(ActiveSettings(), required, [](IZARGatrixProperties* s, VARIANT_BOOL* out) {
    s->get_RequireCheckoutComment(out);
  });
}

HRESULT ZARGatrix::GetMinimumPasswordLength(LONG* length) {
  ModuleStateScope scope(ExtensionModuleState());
  return ReadSetting(ActiveSettings(), length,
                     [](IZARGatrixProperties* s, LONG* out) { s->get_MinPasswordLength(out); });
}

HRESULT ZARGatrix::GetDefaultESigType(LONG* type) {
  ModuleStateScope scope(ExtensionModuleState());
  return ReadSetting(ActiveSettings(), type,
                     [](IZARGatrixProperties* s, LONG* out) { s->get_DefaultESigType(out); });
}
