/*
 * Implements the workstation node, a COM object holding a name and a description as BSTRs. It is
 * reached by automation through a dispatch table, shown in the navigator under a parent group,
 * persisted to a stream and edited from the inspector. A rename goes through put_Name: the parent
 * group may refuse it, an audit entry is written, and then the navigator is refreshed. The
 * inspector's custom Name dialog feeds the computer browser's pick into that same path. dirty_ is
 * set by each change and cleared by Load and Save, while awaiting_first_name_ lets a new node take
 * its first name unchecked.
 */
#include "workstations/workstation.h"

#include "idl/gatrix_classes.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"
#include "util/coding.h"
#include "workstations/computer_browser.h"
#include "workstations/node_services.h"

// name_ and description_ are BSTRs owned by the object and freed here.
ZARACWorkstation::~ZARACWorkstation() {
  SysFreeString(name_);
  SysFreeString(description_);
}

DispatchEntries<ZARACWorkstation> ZARACWorkstation::DispatchMembers() {
  using D = DispatchOf<ZARACWorkstation>;
  using W = ZARACWorkstation;
  // Maps each dispatch id and name to its getter and putter. The static_assert checks the table
  // when compiling.
  static constexpr DispatchEntry<ZARACWorkstation> kTable[] = {
      {kNameId, u"Name", D::Get<&W::get_Name>, D::Put<&W::put_Name>, nullptr, VT_BSTR},
      {kDescriptionId, u"Description", D::Get<&W::get_Description>, D::Put<&W::put_Description>,
       nullptr, VT_BSTR},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT ZARACWorkstation::GetTypeInfoCount(UINT* count) {
  return DispatchTable<ZARACWorkstation>::GetTypeInfoCount(count);
}

HRESULT ZARACWorkstation::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  return DispatchTable<ZARACWorkstation>::GetTypeInfo(IidOf<IZARACWorkstation>(), index, info);
}

HRESULT ZARACWorkstation::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                        DISPID* ids) {
  return DispatchTable<ZARACWorkstation>::GetIDsOfNames(riid, names, count, ids);
}

HRESULT ZARACWorkstation::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                 VARIANT* result, EXCEPINFO* exception, UINT* arg_error) {
  return DispatchTable<ZARACWorkstation>::Invoke(this, id, riid, flags, params, result, exception,
                                                 arg_error);
}

HRESULT ZARACWorkstation::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = SysAllocStringLen(name_ == nullptr ? u"" : name_, SysStringLen(name_));
  return *name != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ZARACWorkstation::put_Name(BSTR name) {
  // The reference held for the call keeps the object alive while the audit and refreshes below
  // call outward.
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACWorkstation> hold(this);
  // TextOf treats null and empty alike. Giving the same text again changes nothing: no check, no
  // audit, no dirty flag.
  if (TextOf(name) == TextOf(name_)) return S_OK;
  // A new workstation's first name is taken directly while it still has none: no group check,
  // audit or refresh.
  if (awaiting_first_name_ && SysStringLen(name_) == 0) {
    AssignBSTR(&name_, name);
    dirty_ = true;
    awaiting_first_name_ = false;
    return S_OK;
  }
  Bstr group;
  // Any parent answer other than S_OK refuses the change with E_FAIL. The answer also fills group,
  // which the audit text names. Without a parent nothing is checked and group stays empty.
  if (parent_ && parent_->CanChangeName(name, group.Out()) != S_OK) return E_FAIL;
  const std::u16string old_name(TextOf(name_));
  const std::u16string new_name(TextOf(name));
  // The shorter audit text applies to a node with a parent that is not in the navigator and whose
  // group came back empty. Every other case names the old name, the new name and the group.
  const bool ungrouped_rename = parent_ && !InNavigator() && group.Length() == 0;
  const std::string message =
      ungrouped_rename
          ? FormatText(IDS_AUDIT_WORKSTATION_RENAMED_UNGROUPED, {old_name, new_name})
          : FormatText(IDS_AUDIT_WORKSTATION_RENAMED, {old_name, new_name, group.View()});
  WriteWorkstationsAudit(node_state().extensions().Get(), message, IDS_AUDIT_TITLE_WORKSTATIONS);
  // The name is stored only after the audit entry is written.
  AssignBSTR(&name_, name);
  dirty_ = true;
  awaiting_first_name_ = false;
  // Only a node in the navigator refreshes its label, the inspector and its place among its sorted
  // siblings.
  if (InNavigator()) {
    state().Refresh(kNavigatorRefreshLabel);
    if (node_state().inspector()) node_state().inspector()->RefreshObject();
    state().ResortSiblings();
  }
  return S_OK;
}

HRESULT ZARACWorkstation::AddToNavigator(LONG tab, LONG parent_id, LONG image_list) {
  // A node without a window stays out of the navigator yet answers S_OK. The base class's result
  // is not passed on either.
  if (node_state().window() == nullptr) return S_OK;
  RenamableNavigatorNode::AddToNavigator(tab, parent_id, image_list);
  return S_OK;
}

HRESULT ZARACWorkstation::Initialize(HWND window, IGdxExtensions* extensions, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  // The sink is looked up from the window, so a node without a window gets a null sink.
  InitializeNode(window, FrameworkSinkFor(window).Get(), extensions);
  parent_.Reset();
  // parent_ is cleared first so a node initialized again drops its old group. It stays null when
  // the parent does not answer the query.
  if (parent != nullptr) ComQuery(parent, &parent_);
  return S_OK;
}

HRESULT ZARACWorkstation::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

HRESULT ZARACWorkstation::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

HRESULT ZARACWorkstation::get_Description(BSTR* description) {
  if (description == nullptr) return E_POINTER;
  *description =
      SysAllocStringLen(description_ == nullptr ? u"" : description_, SysStringLen(description_));
  return *description != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT ZARACWorkstation::put_Description(BSTR description) {
  // Unlike put_Name, the description is stored with no check, audit or comparison. It marks the
  // object dirty even when the text is unchanged.
  AssignBSTR(&description_, description);
  dirty_ = true;
  return S_OK;
}

HRESULT ZARACWorkstation::RemoveFromNavigator() {
  ModuleStateScope scope(ExtensionModuleState());
  if (node_state().window() != nullptr) state().RemoveSelf();
  return S_OK;
}

HRESULT ZARACWorkstation::RefreshNode(LONG check_out_state) {
  ModuleStateScope scope(ExtensionModuleState());
  // The check-out state stored here decides whether DeleteCommand asks for confirmation.
  state().check_out = check_out_state;
  state().Refresh(kNavigatorRefreshCheckOut);
  return S_OK;
}

HRESULT ZARACWorkstation::GetClassID(CLSID* clsid) {
  return AnswerOut(clsid, CLSID_ZARACWorkstation);
}

// S_OK means there are unsaved changes and S_FALSE means none.
HRESULT ZARACWorkstation::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARACWorkstation::Load(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  uint32_t version = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  Bstr name, description;
  if (HRESULT hr = ReadStreamString(stream, name.Out()); FAILED(hr)) return hr;
  if (HRESULT hr = ReadStreamString(stream, description.Out()); FAILED(hr)) return hr;
  // Both strings are read before either field is assigned, so a stream that fails midway leaves
  // the object unchanged.
  AssignStoredBSTR(&name_, name.Get());
  AssignStoredBSTR(&description_, description.Get());
  dirty_ = false;
  // A loaded name counts as given, so a later rename goes through the group check and audit.
  awaiting_first_name_ = false;
  return S_OK;
}

HRESULT ZARACWorkstation::Save(IStream* stream, BOOL) {
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteU32(stream, kRecordVersion); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, name_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, description_); FAILED(hr)) return hr;
  // Saving clears dirty_ whatever the clear-dirty argument says.
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACWorkstation::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  // Four bytes for the version plus the stored size of each string.
  size->QuadPart =
      sizeof(uint32_t) + StreamStringSize(name_) + StreamStringSize(description_);
  return S_OK;
}

HRESULT ZARACWorkstation::SupportCustomEditDialog(IDispatch*, DISPID id, LONG* result) {
  // Only the Name property has a custom edit dialog.
  return AnswerOut<LONG>(result, id == kNameId ? 1 : 0);
}

HRESULT ZARACWorkstation::DisplayCustomEditDialog(HWND, IDispatch*, DISPID id, LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (result == nullptr) return E_POINTER;
  *result = 0;
  // result stays 0 unless a name was picked and accepted. S_FALSE covers another property, a
  // cancelled browser and a refused name.
  if (id != kNameId) return S_FALSE;
  ComPtr<ZARACWorkstation> hold(this);
  // The browser belongs to the workstation's window, not to the inspector's.
  std::u16string chosen;
  if (!BrowseForComputer(node_state().window(), &chosen)) return S_FALSE;
  Bstr name(chosen);
  // The pick goes through put_Name, so it gets the same group check and audit as a typed rename.
  if (put_Name(name.Get()) != S_OK) return S_FALSE;
  *result = 1;
  return S_OK;
}

HRESULT ZARACWorkstation::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACWorkstation::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  return AnswerOut<HBITMAP>(icon, nullptr);
}

HRESULT ZARACWorkstation::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACWorkstation::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text, LONG* result) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACWorkstation::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text,
                                                LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  *text = nullptr;
  // Only Name and Description have custom labels. Any other id answers 0 with a null text.
  const int name = id == kNameId ? IDS_PROP_WORKSTATION_NAME
                   : id == kDescriptionId ? IDS_PROP_DESCRIPTION
                                          : 0;
  if (name == 0) return AnswerOut<LONG>(result, 0);
  *text = BstrFromUtf8(LoadResourceString(name)).Detach();
  return AnswerOut<LONG>(result, 1);
}

HRESULT ZARACWorkstation::HasCustomEditDialog(DISPID) { return S_FALSE; }

HRESULT ZARACWorkstation::Label(BSTR* name) { return get_Name(name); }

bool ZARACWorkstation::HandlesCommand(LONG command) const {
  // Help is handled but, unlike the other three commands, has no command text.
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kCommandHelp;
}

bool ZARACWorkstation::HasCommandText(LONG command) const {
  return command == kCommandDelete || command == kCommandRename || command == kCommandProperties;
}

HRESULT ZARACWorkstation::DeleteCommand() {
  LONG in_undo = 0;
  const NodeState& node = node_state();
  // A failing undo query counts as not undoing.
  if (node.manager_priv() && FAILED(node.manager_priv()->InUndo(&in_undo))) in_undo = 0;
  // Confirmation is asked only outside undo, for a node whose check_out is 1. Such a node without
  // a window cannot ask, so the delete is declined with S_FALSE. Cancelling the box answers S_OK
  // without deleting.
  if (in_undo == 0 && node.check_out == 1) {
    if (node.window() == nullptr) return S_FALSE;
    if (MessageBox(node.window(), LoadResourceString(IDS_CONFIRM_DELETE_WORKSTATION),
                   LoadResourceString(IDS_CONFIRM_DELETE_WORKSTATION_CAPTION),
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      return S_OK;
    }
  }
  // The group releases this workstation while it removes it.
  ComPtr<ZARACWorkstation> hold(this);
  // The name is copied into a new BSTR before the parent is asked to delete it.
  Bstr name(TextOf(name_));
  if (parent_) parent_->Delete(name.Get());
  return S_OK;
}

HRESULT ZARACWorkstation::DeleteStale() {
  ModuleStateScope scope(ExtensionModuleState());
  return DeleteCommand();
}

LONG ZARACWorkstation::PropertyHelpTopic(DISPID id) {
  // Name and Description have fixed help topics; any other id serves as its own topic.
  if (id == kNameId) return 3281;
  if (id == kDescriptionId) return 3282;
  return id;
}

HRESULT ZARACWorkstation::InspectedRecord(ComPtr<IDispatch>* record) {
  *record = static_cast<IDispatch*>(static_cast<DualDispatch<ZARACWorkstation, IZARACWorkstation>*>(this));
  return S_OK;
}
