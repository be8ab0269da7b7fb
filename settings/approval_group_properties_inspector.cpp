// How the host's property inspector shows the approval groups: display names, help topics,
// read-only cells and the drop-down lists of the data set's groups.
#include "module/companion_help.h"
#include "module/extension_module.h"
#include "module/predefined_strings.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "resources/ids.h"
#include "settings/approval_group_properties.h"

namespace {

// One row per DISPID, giving a resource string for its display name and a help topic at each of
// the two levels. FindTexts finds the row, and the callers choose the column from context_.
struct PropertyTexts {
  DISPID id;
  int name_settings;  // display name at the settings level
  int name_override;  // and at the override level
  LONG topic_settings;
  LONG topic_override;
};

// The object itself (0) and its four cells.
constexpr PropertyTexts kPropertyTexts[] = {
    {0, IDS_APPROVAL_PROP_SETTINGS, IDS_APPROVAL_PROP_OVERRIDE, 3121, 8421},
    {49, IDS_APPROVAL_PROP_CHECKIN1, IDS_APPROVAL_PROP_CHECKIN1, 3116, 8416},
    {50, IDS_APPROVAL_PROP_CHECKIN2, IDS_APPROVAL_PROP_CHECKIN2, 3117, 8417},
    {51, IDS_APPROVAL_PROP_DESTROY1, IDS_APPROVAL_PROP_DESTROY1, 3118, 8418},
    {52, IDS_APPROVAL_PROP_DESTROY2, IDS_APPROVAL_PROP_DESTROY2, 3119, 8419},
};

// Scans the five rows in order and returns null for any other DISPID. ApprovalGroupHelpTopic turns
// that null into topic 0, and GetCustomPropertyName turns it into "no custom name".
const PropertyTexts* FindTexts(DISPID id) {
  for (const PropertyTexts& texts : kPropertyTexts) {
    if (texts.id == id) return &texts;
  }
  return nullptr;
}

// The range is inclusive at both ends. GetPredefinedStrings reads the offset from kFirstCellId as
// two cells per row, so this range must cover exactly the cells_ grid.
bool IsCell(DISPID id) {
  return id >= ZARGatrixESigApprovalGroupProperties::kFirstCellId &&
         id <= ZARGatrixESigApprovalGroupProperties::kLastCellId;
}

}  // namespace

// An unknown id gives topic 0. Any context other than kOverrideLevel gets the settings-level
// topic.
LONG ApprovalGroupHelpTopic(LONG context, DISPID id) {
  const PropertyTexts* texts = FindTexts(id);
  if (texts == nullptr) return 0;
  return context == ZARGatrixESigApprovalGroupProperties::kOverrideLevel ? texts->topic_override
                                                                         : texts->topic_settings;
}

HRESULT ZARGatrixESigApprovalGroupProperties::PropertyChanged() { return S_OK; }

// The module state is entered here because ShowHelp enters none of its own.
HRESULT ZARGatrixESigApprovalGroupProperties::UpdateContextIdInfo(IDispatch*, DISPID id) {
  ModuleStateScope scope(ExtensionModuleState());
  return ShowHelp(id);
}

HRESULT ZARGatrixESigApprovalGroupProperties::ShowHelp(DISPID id) {
  return ShowCompanionHelp(ExtensionHostFramework(), help_file_.Get(),
                           ApprovalGroupHelpTopic(context_, id));
}

// Only the four cells become read-only, and only while read_only_ is set. Row 0, the object
// itself, is never reported read-only.
HRESULT ZARGatrixESigApprovalGroupProperties::IsPropertyReadOnly(IDispatch*, DISPID id,
                                                                 VARIANT_BOOL* read_only) {
  if (read_only == nullptr) return E_POINTER;
  *read_only = IsCell(id) && read_only_ ? VARIANT_TRUE : 0;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::BeforePropertyChange(IDispatch*, DISPID, VARIANT*,
                                                                   VARIANT*, LONG) {
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::AfterPropertyChange(IDispatch*, DISPID) {
  return S_OK;
}

// The answer travels in the return value, and the LONG out parameter is left unwritten.
HRESULT ZARGatrixESigApprovalGroupProperties::QueryChangeOptions(IDispatch*, DISPID, LONG*) {
  return kNoChangeOptions;
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetDisplayString(DISPID, BSTR*) {
  return E_NOTIMPL;
}

HRESULT ZARGatrixESigApprovalGroupProperties::MapPropertyToPage(DISPID, CLSID*) {
  return E_NOTIMPL;
}

// Builds the drop-down for a cell. At the override level the cell's default text comes first with
// kDefaultCookie, then the not-assigned text with kNotAssignedCookie, then each cached group in
// name order with its index in groups_ as the cookie. A group cookie therefore means something
// only until the cache is cleared. Any DISPID that is not a cell gets E_NOTIMPL.
HRESULT ZARGatrixESigApprovalGroupProperties::GetPredefinedStrings(DISPID id,
                                                                   CALPOLESTR* strings,
                                                                   CADWORD* cookies) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!IsCell(id)) return E_NOTIMPL;
  EnsureGroupCache();
  std::vector<PredefinedString> entries;
  // The two extra slots are for the default entry and the not-assigned entry.
  entries.reserve(groups_.size() + 2);
  if (context_ == kOverrideLevel) {
    // For example, kFirstCellId + 3 gives row 1, column 1, and kFirstCellId + 2 gives row 1,
    // column 0.
    const int row = (id - kFirstCellId) / 2, column = (id - kFirstCellId) % 2;
    entries.push_back({DefaultText(cells_[row][column]), kDefaultCookie});
  }
  entries.push_back({std::u16string(NotAssignedText()), kNotAssignedCookie});
  for (size_t i = 0; i < groups_.size(); ++i) {
    entries.push_back({std::u16string(groups_[i].name.View()), static_cast<DWORD>(i)});
  }
  return MakePredefinedStrings(entries, strings, cookies);
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetPredefinedValue(DISPID, DWORD, VARIANT*) {
  return E_NOTIMPL;
}

HRESULT ZARGatrixESigApprovalGroupProperties::IsPropertyHidden(IDispatch*, DISPID, LONG* hidden) {
  return AnswerOut<LONG>(hidden, 0);
}

HRESULT ZARGatrixESigApprovalGroupProperties::SupportCustomEditDialog(IDispatch*, DISPID,
                                                                      LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

// Writes 0 first and passes on any failure from that write. Otherwise it answers S_FALSE, so no
// dialog is shown.
HRESULT ZARGatrixESigApprovalGroupProperties::DisplayCustomEditDialog(HWND, IDispatch*, DISPID,
                                                                      LONG* result) {
  if (HRESULT hr = AnswerOut<LONG>(result, 0); FAILED(hr)) return hr;
  return S_FALSE;
}

HRESULT ZARGatrixESigApprovalGroupProperties::SupportIconOnLeft(IDispatch*, DISPID,
                                                                LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetLeftIconHandle(IDispatch*, DISPID,
                                                                HBITMAP* icon) {
  // A null pointer gives E_POINTER. Otherwise the answer is always "no icon".
  if (icon == nullptr) return E_POINTER;
  *icon = nullptr;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::SupportCustomViewOnRight(IDispatch*, DISPID,
                                                                       LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

// The text is cleared only when a pointer is given, while the result goes through AnswerOut.
HRESULT ZARGatrixESigApprovalGroupProperties::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text,
                                                                LONG* result) {
  if (text != nullptr) *text = nullptr;
  return AnswerOut<LONG>(result, 0);
}

// Both out pointers are required. For an unknown id the text stays null and the result is 0, so no
// custom name is given. For a known id the name is loaded by level and the result is 1.
HRESULT ZARGatrixESigApprovalGroupProperties::GetCustomPropertyName(IDispatch*, DISPID id,
                                                                    BSTR* text, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  *text = nullptr;
  const PropertyTexts* texts = FindTexts(id);
  if (texts == nullptr) return AnswerOut<LONG>(result, 0);
  const int name = context_ == kOverrideLevel ? texts->name_override : texts->name_settings;
  *text = BstrFromUtf8(LoadResourceString(name)).Detach();
  return AnswerOut<LONG>(result, 1);
}

HRESULT ZARGatrixESigApprovalGroupProperties::HasCustomEditDialog(DISPID) { return S_FALSE; }

// Works once per setting: the first call after auto_expand_ is set answers S_OK and clears it, and
// later calls answer S_FALSE until it is set again.
HRESULT ZARGatrixESigApprovalGroupProperties::ShouldAutoExpand(IDispatch*, DISPID) {
  if (!auto_expand_) return S_FALSE;
  auto_expand_ = false;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::ShouldAutoCollapse(IDispatch*, DISPID) {
  return S_FALSE;
}
