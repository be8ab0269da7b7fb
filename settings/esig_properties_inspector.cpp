// How the host's property inspector shows the e-signature configuration: display names, help
// topics, read-only properties, the drop-down lists of the two numbers, the dialogs of the lists
// and prompts, and the object opened without the user asking.
#include <array>

#include "module/companion_help.h"
#include "module/extension_module.h"
#include "module/predefined_strings.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "settings/esig_properties.h"
#include "settings/esig_text_dialog.h"
#include "settings/esig_value_names.h"

namespace {

using E = ZARGatrixESigProperties;

// One row the inspector can show: `name_id` feeds GetCustomPropertyName and `help_topic` feeds
// ShowPropertyHelp.
struct PropertyShown {
  DISPID id;
  int name_id;  // 0: shown under an empty name
  LONG help_topic;
};

// Id 0 is the object itself.
constexpr std::array<PropertyShown, 8> kShown = {{
    {0, IDS_ESIG_PROP_OBJECT, 3120},
    {E::kApprovalLevelId, IDS_ESIG_PROP_APPROVAL_LEVEL, 3104},
    {E::kDefaultESigTypeId, IDS_ESIG_PROP_DEFAULT_TYPE, 3113},
    {E::kApprovalGroupPropertiesId, 0, 3121},
    {E::kAuditList1Id, IDS_ESIG_PROP_AUDIT_LIST1, 3106},
    {E::kAuditList2Id, IDS_ESIG_PROP_AUDIT_LIST2, 3107},
    {E::kVerifyPromptId, IDS_ESIG_PROP_VERIFY_PROMPT, 3114},
    {E::kApprovalPromptId, IDS_ESIG_PROP_APPROVAL_PROMPT, 3105},
}};

// A linear search of kShown; an unlisted id gives null, which ShowPropertyHelp turns into topic 0
// and GetCustomPropertyName into a result of 0.
const PropertyShown* FindShown(DISPID id) {
  for (const PropertyShown& shown : kShown) {
    if (shown.id == id) return &shown;
  }
  return nullptr;
}

// The four dialog-edited properties are the consecutive ids 34 to 37 (the two audit lists, then
// the verify and approval prompts), so a new id placed inside that range would become
// dialog-edited too.
bool IsEditedInDialog(DISPID id) { return id >= E::kAuditList1Id && id <= E::kApprovalPromptId; }

// The cookie is the value itself, so the drop-down entry for level 2 carries cookie 2.
PredefinedString Named(const std::string& name, DWORD cookie) {
  return {Utf8ToUtf16(name), cookie};
}

}  // namespace

HRESULT ZARGatrixESigProperties::PropertyChanged() { return S_OK; }

// Help for this object's own rows is chosen here; the object is compared as a raw IDispatch
// pointer, not by COM identity.
HRESULT ZARGatrixESigProperties::UpdateContextIdInfo(IDispatch* object, DISPID id) {
  ModuleStateScope scope(ExtensionModuleState());
  if (object == static_cast<IDispatch*>(static_cast<IZARGatrixESigProperties*>(this))) {
    return ShowPropertyHelp(id);
  }
  // Anything else shown below this object is the approval-group object's.
  ComPtr<IZARDispatchNotify> notify;
  // A failed query is passed back as it is; otherwise the approval-group object's own
  // UpdateContextIdInfo gives the answer.
  if (HRESULT hr = ComQuery(approval_groups_.Get(), &notify); FAILED(hr)) return hr;
  return notify->UpdateContextIdInfo(object, id);
}

// An id not in kShown asks for topic 0; for example id 33, the approval-group row, asks for topic
// 3121, and id 0, the object's own row, asks for 3120.
HRESULT ZARGatrixESigProperties::ShowPropertyHelp(DISPID id) {
  const PropertyShown* shown = FindShown(id);
  return ShowCompanionHelp(host_framework_.Get(), help_file_.Get(),
                           shown == nullptr ? 0 : shown->help_topic);
}

// Only the level, the type and the four texts follow read_only_, which starts true; every other
// id, including 0 and the approval-group row 33, answers not read-only.
HRESULT ZARGatrixESigProperties::IsPropertyReadOnly(IDispatch*, DISPID id,
                                                    VARIANT_BOOL* read_only) {
  ModuleStateScope scope(ExtensionModuleState());
  if (read_only == nullptr) return E_POINTER;
  // The approval groups answer for themselves: their object is never read-only here.
  const bool editable = id == kApprovalLevelId || id == kDefaultESigTypeId ||
                        IsEditedInDialog(id);
  *read_only = editable && read_only_ ? VARIANT_TRUE : 0;
  return S_OK;
}

// Every change is let through unchanged; the range checks and audit entries happen in the put
// methods.
HRESULT ZARGatrixESigProperties::BeforePropertyChange(IDispatch*, DISPID, VARIANT*, VARIANT*,
                                                      LONG) {
  return S_OK;
}

HRESULT ZARGatrixESigProperties::AfterPropertyChange(IDispatch*, DISPID) { return S_OK; }

HRESULT ZARGatrixESigProperties::QueryChangeOptions(IDispatch*, DISPID, LONG*) {
  return kNoChangeOptions;
}

HRESULT ZARGatrixESigProperties::GetDisplayString(DISPID, BSTR*) { return E_NOTIMPL; }

HRESULT ZARGatrixESigProperties::MapPropertyToPage(DISPID, CLSID*) { return E_NOTIMPL; }

// Offers the names from esig_value_names with cookies equal to the values: levels 1 and 2, and
// signature types 0 to 3. Any other id gets E_NOTIMPL.
HRESULT ZARGatrixESigProperties::GetPredefinedStrings(DISPID id, CALPOLESTR* strings,
                                                      CADWORD* cookies) {
  ModuleStateScope scope(ExtensionModuleState());
  if (id == kApprovalLevelId) {
    const PredefinedString entries[] = {Named(ApprovalLevelName(1), 1),
                                        Named(ApprovalLevelName(2), 2)};
    return MakePredefinedStrings(entries, strings, cookies);
  }
  if (id == kDefaultESigTypeId) {
    const PredefinedString entries[] = {Named(ESigTypeName(0), 0), Named(ESigTypeName(1), 1),
                                        Named(ESigTypeName(2), 2), Named(ESigTypeName(3), 3)};
    return MakePredefinedStrings(entries, strings, cookies);
  }
  return E_NOTIMPL;
}

HRESULT ZARGatrixESigProperties::GetPredefinedValue(DISPID, DWORD, VARIANT*) { return E_NOTIMPL; }

// Nothing is hidden, whatever the object or id.
HRESULT ZARGatrixESigProperties::IsPropertyHidden(IDispatch*, DISPID, LONG* hidden) {
  return AnswerOut<LONG>(hidden, 0);
}

HRESULT ZARGatrixESigProperties::SupportCustomEditDialog(IDispatch*, DISPID id, LONG* result) {
  return AnswerOut<LONG>(result, IsEditedInDialog(id) ? 1 : 0);
}

// Ids outside 34 to 37 answer S_FALSE with *result 0. On OK the text goes through the matching put
// method, so the equality test, the audit entry and the store all happen there.
HRESULT ZARGatrixESigProperties::DisplayCustomEditDialog(HWND, IDispatch*, DISPID id,
                                                         LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result == nullptr) return E_POINTER;
  if (!IsEditedInDialog(id)) {
    *result = 0;
    return S_FALSE;
  }
  // Ties each edited id to its dialog mode, its held text, its put method and the fallback text
  // used when it is emptied.
  struct Edit {
    ESigTextDialog dialog;
    Bstr* held;
    HRESULT (ZARGatrixESigProperties::*put)(BSTR);
    int empty_text_id;  // 0: an empty text is stored as it is
  };
  // IsEditedInDialog has already limited id to 34 to 37, so the default branch stands for
  // kApprovalPromptId.
  const Edit edit = [&]() -> Edit {
    switch (id) {
      case kAuditList1Id:
        return {ESigTextDialog::kAuditList1, &audit_list1_, &E::put_ApprovalAuditList1, 0};
      case kAuditList2Id:
        return {ESigTextDialog::kAuditList2, &audit_list2_, &E::put_ApprovalAuditList2, 0};
      case kVerifyPromptId:
        return {ESigTextDialog::kVerifyPrompt, &verify_prompt_, &E::put_VerifyPrompt,
                IDS_DEFAULT_VERIFY_PROMPT};
      default:
        return {ESigTextDialog::kApprovalPrompt, &approval_prompt_, &E::put_ApprovalPrompt,
                IDS_DEFAULT_APPROVAL_PROMPT};
    }
  }();
  // The held text goes to the dialog as a copy: a put while it is open must not free it.
  const Bstr current(*edit.held);
  Bstr edited;
  // A cancel answers S_FALSE and stores nothing.
  if (ShowESigTextDialog(edit.dialog, current.Get(), &edited) != IDOK) return S_FALSE;
  *result = 1;
  // Exactly as held, a null text equal to an empty one: the user changed nothing.
  if (edited.View() != edit.held->View()) {
    // A prompt is never left empty: it falls back to the text the dialogs show by default.
    if (edited.Length() == 0 && edit.empty_text_id != 0) {
      // For example, clearing the verify prompt stores the IDS_DEFAULT_VERIFY_PROMPT text, while
      // clearing an audit list stores the empty list.
      edited = BstrFromUtf8(LoadResourceString(edit.empty_text_id));
    }
    (this->*edit.put)(edited.Get());
  }
  return S_OK;
}

// No row has an icon; GetLeftIconHandle hands out a null bitmap to match.
HRESULT ZARGatrixESigProperties::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARGatrixESigProperties::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  if (icon != nullptr) *icon = nullptr;
  return S_OK;
}

HRESULT ZARGatrixESigProperties::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

// No row has a custom view; the text comes back null.
HRESULT ZARGatrixESigProperties::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text,
                                                   LONG* result) {
  if (text != nullptr) *text = nullptr;
  return AnswerOut<LONG>(result, 0);
}

// A listed id answers 1 even with an empty name, as the approval-group row 33 does; an unlisted id
// gets an empty text and 0. Either way the text is a new allocation for the caller.
HRESULT ZARGatrixESigProperties::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text,
                                                       LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  const PropertyShown* shown = FindShown(id);
  const std::string name =
      shown != nullptr && shown->name_id != 0 ? LoadResourceString(shown->name_id) : "";
  *text = BstrFromUtf8(name).Detach();
  *result = shown != nullptr ? 1 : 0;
  return S_OK;
}

// The S_OK/S_FALSE form of SupportCustomEditDialog's answer.
HRESULT ZARGatrixESigProperties::HasCustomEditDialog(DISPID id) {
  return IsEditedInDialog(id) ? S_OK : S_FALSE;
}

// A one-shot flag: once auto_expand_ is raised, the first call for any object or id answers S_OK
// and lowers it. Later calls answer S_FALSE until the flag is raised again.
HRESULT ZARGatrixESigProperties::ShouldAutoExpand(IDispatch*, DISPID) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!auto_expand_) return S_FALSE;
  auto_expand_ = false;
  return S_OK;
}

// Nothing is collapsed on its own.
HRESULT ZARGatrixESigProperties::ShouldAutoCollapse(IDispatch*, DISPID) { return S_FALSE; }
