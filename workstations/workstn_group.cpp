/*
 * Runs one workstation group: its GUID, name, description, a restrictions object, and its
 * workstations in list order. As a navigator node it sits under the workstation list, reached
 * through parent_, which judges every group rename. As the sink of its workstations it judges
 * their names itself: each must be an IPv4 address or a name of allowed CP1252 characters, and
 * must not already be held in the group. Save writes the record the list's stream expects, led by
 * the GUID. Load reads that record back from the version on, reuses the workstations it already
 * holds and sweeps those the record no longer names. Deletion goes through DeleteCommand and
 * RemoveFromList, which asks the list to remove the group.
 */
#include "workstations/workstn_group.h"

#include <arpa/inet.h>

#include <optional>
#include <unordered_set>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/out_value.h"
#include "platform/com/task_memory.h"
#include "platform/text/cp1252_case.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "users_groups/list_stream.h"
#include "util/bstr_helpers.h"
#include "util/coding.h"
#include "workstations/node_services.h"

namespace {

// The characters a workstation name may use, matched against the name's CP1252 bytes in
// CanChangeName.
constexpr char kWorkstationCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890-_"
    "\xFC\xE9\xE2\xE4\xE0\xE7\xEA\xEB\xE8\xEF\xEE\xC4\xC9\xF4\xF6\xFB\xD6\xDC\xE1\xED\xF3\xFA\xDF";

// A name that cannot be read comes back empty.
std::u16string NameOf(IZARACWorkstation* workstation) {
  Bstr name;
  if (FAILED(workstation->get_Name(name.Out()))) return {};
  return std::u16string(name.View());
}

}  // namespace

// Each new group takes a fresh GUID; Load replaces it with the stored one.
ZARACWorkstnGroup::ZARACWorkstnGroup() { CoCreateGuid(&guid_); }

ZARACWorkstnGroup::~ZARACWorkstnGroup() {
  SysFreeString(name_);
  SysFreeString(description_);
}

// The two dispatch members, both BSTR properties, under the ids kNameId and kDescriptionId that
// the inspector help and the change notices use.
DispatchEntries<ZARACWorkstnGroup> ZARACWorkstnGroup::DispatchMembers() {
  using D = DispatchOf<ZARACWorkstnGroup>;
  using G = ZARACWorkstnGroup;
  static constexpr DispatchEntry<ZARACWorkstnGroup> kTable[] = {
      {kNameId, u"Name", D::Get<&G::get_Name>, D::Put<&G::put_Name>, nullptr, VT_BSTR},
      {kDescriptionId, u"Description", D::Get<&G::get_Description>, D::Put<&G::put_Description>,
       nullptr, VT_BSTR},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT ZARACWorkstnGroup::GetTypeInfoCount(UINT* count) {
  return DispatchTable<ZARACWorkstnGroup>::GetTypeInfoCount(count);
}

HRESULT ZARACWorkstnGroup::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  return DispatchTable<ZARACWorkstnGroup>::GetTypeInfo(IidOf<IZARACWorkstnGroup>(), index, info);
}

HRESULT ZARACWorkstnGroup::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID,
                                         DISPID* ids) {
  return DispatchTable<ZARACWorkstnGroup>::GetIDsOfNames(riid, names, count, ids);
}

HRESULT ZARACWorkstnGroup::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* exception, UINT* arg_error) {
  return DispatchTable<ZARACWorkstnGroup>::Invoke(this, id, riid, flags, params, result,
                                                  exception, arg_error);
}

HRESULT ZARACWorkstnGroup::get_Name(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  AssignBSTR(name, name_);
  return S_OK;
}

// Steps in order: an unchanged text returns S_OK with no audit or notice, an empty name is
// refused, and with a parent the list's rules must pass. Then the change is audited with the old
// and new names, stored and marked dirty. Only with a parent does the host hear PropChanged and
// the siblings resort. Without a parent the name is stored unchecked, which is how NewGroup sets
// its default name.
HRESULT ZARACWorkstnGroup::put_Name(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACWorkstnGroup> hold(this);
  if (TextOf(name) == TextOf(name_)) return S_OK;
  if (SysStringLen(name) == 0) return E_FAIL;
  if (parent_ && CanChangeName(&guid_, name) != S_OK) return E_FAIL;
  Audit(FormatText(IDS_AUDIT_WSGROUP_RENAMED, {TextOf(name_), TextOf(name)}),
        IDS_AUDIT_TITLE_WORKSTATION_LIST);
  AssignBSTR(&name_, name);
  dirty_ = true;
  if (parent_) {
    ComPtr<IGdxExtPropNotify> notify;
    if (node_state().extensions() && SUCCEEDED(ComQuery(node_state().extensions().Get(), &notify))) {
      notify->PropChanged(&guid_, kNameId);
    }
    NameChanged(&guid_);
  }
  return S_OK;
}

HRESULT ZARACWorkstnGroup::get_Description(BSTR* description) {
  if (description == nullptr) return E_POINTER;
  *description = nullptr;
  AssignBSTR(description, description_);
  return S_OK;
}

// No rule applies to the description, and each call marks the group dirty, even with an unchanged
// value.
HRESULT ZARACWorkstnGroup::put_Description(BSTR description) {
  AssignBSTR(&description_, description);
  dirty_ = true;
  return S_OK;
}

HRESULT ZARACWorkstnGroup::AddToNavigator(LONG tab, LONG parent_id, LONG image_list) {
  if (node_state().window() == nullptr) return S_OK;
  RenamableNavigatorNode::AddToNavigator(tab, parent_id, image_list);
  return S_OK;
}

// parent_ is set anew on each call and left empty for a null parent, so renames then go unchecked.
// The restrictions object is made once and kept across calls. If making it fails, the node is
// still initialized but the failure is returned. Whatever restrictions object is held is
// initialized with the framework sink on every call.
HRESULT ZARACWorkstnGroup::Initialize(HWND window, IGdxExtensions* extensions, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARFrameWorkSink> sink = FrameworkSinkFor(window);
  InitializeNode(window, sink.Get(), extensions);
  parent_.Reset();
  if (parent != nullptr) ComQuery(parent, &parent_);
  HRESULT created = S_OK;
  if (!restrictions_) {
    created = CreateInProcess(CLSID_ZQACWorkStnGroupRestrictions, &restrictions_);
    if (FAILED(created)) restrictions_.Reset();
  }
  // The group's own restrictions are checked and audited like any change the user makes.
  ComPtr<IZARACPermsObj> perms;
  if (restrictions_ && SUCCEEDED(ComQuery(restrictions_.Get(), &perms))) {
    perms->Initialize(sink.Get(), extensions, nullptr);
  }
  return created;
}

HRESULT ZARACWorkstnGroup::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

// The workstation links are copied before the index is cleared, so each is shut down after the
// group no longer holds it. Then the restrictions shut down and parent_ is dropped, so the group
// no longer reaches the list.
void ZARACWorkstnGroup::ShutdownParts() {
  const auto workstations = Workstations();
  workstations_.Clear();
  for (const auto& link : workstations) link->ShutdownNode();
  ComPtr<IZARACPermsObj> perms;
  if (restrictions_ && SUCCEEDED(ComQuery(restrictions_.Get(), &perms))) perms->Shutdown();
  parent_.Reset();
}

HRESULT ZARACWorkstnGroup::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

// Children are removed only if they were added, and the group's own node only if it was placed in
// a tab.
HRESULT ZARACWorkstnGroup::RemoveFromNavigator() {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACWorkstnGroup> hold(this);
  if (node_state().window() == nullptr) return S_OK;
  if (node_state().children_added) state().RemoveChildren(ShownChildren());
  if (node_state().tab != 0) state().RemoveSelf();
  return S_OK;
}

HRESULT ZARACWorkstnGroup::IsWkstnInWkstnGroup(BSTR workstation) {
  return FindWorkstation(TextOf(workstation)).has_value() ? S_OK : S_FALSE;
}

// E_FAIL when no restrictions object was made. Otherwise the caller gets the object's IUnknown
// with a reference it must release.
HRESULT ZARACWorkstnGroup::GetWkstnGroupRestrictions(IUnknown** restrictions) {
  if (restrictions == nullptr) return E_POINTER;
  *restrictions = nullptr;
  if (!restrictions_) return E_FAIL;
  return restrictions_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(restrictions));
}

HRESULT ZARACWorkstnGroup::IsEqualGUID(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  return *guid == guid_ ? S_OK : S_FALSE;
}

HRESULT ZARACWorkstnGroup::GetGUID(GUID* guid) { return AnswerOut(guid, guid_); }

// For the group's own renames the list decides; with no parent any name passes.
HRESULT ZARACWorkstnGroup::CanChangeName(GUID* group, BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  return parent_ ? parent_->CanChangeName(group, name) : S_OK;
}

// After a rename the group is re-sorted among its siblings.
HRESULT ZARACWorkstnGroup::NameChanged(GUID*) {
  ModuleStateScope scope(ExtensionModuleState());
  state().ResortSiblings();
  return S_OK;
}

// Always refuses. The message box appears only with a window, under the default name caption
// unless caption_id is given.
HRESULT ZARACWorkstnGroup::RefuseName(const std::string& message, int caption_id) {
  if (node_state().window() != nullptr) {
    const int caption = caption_id != 0 ? caption_id : IDS_WORKSTATION_NAME_CAPTION;
    MessageBox(node_state().window(), message, LoadResourceString(caption), MB_ICONWARNING);
  }
  return E_FAIL;
}

HRESULT ZARACWorkstnGroup::CanChangeName(BSTR name, BSTR* group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group != nullptr) {
    *group = SysAllocStringLen(name_ == nullptr ? u"" : name_, SysStringLen(name_));
  }
  const std::u16string_view text = TextOf(name);
  std::string bytes;
  const bool mapped = ToCp1252(text, &bytes);
  if (bytes.empty() || bytes.size() > kMaxNameBytes) {
    return RefuseName(LoadResourceString(IDS_WORKSTATION_NAME_LENGTH));
  }
  const bool taken = FindWorkstation(text).has_value();
  if (mapped && bytes.find('.') != std::string::npos &&
      bytes.find_first_not_of("1234567890.") == std::string::npos) {
    const auto dots = std::count(bytes.begin(), bytes.end(), '.');
    if (dots != 3 || bytes[0] == '.' || inet_addr(bytes.c_str()) == INADDR_NONE) {
      return RefuseName(LoadResourceString(IDS_WORKSTATION_ADDRESS_FORM));
    }
    if (taken) {
      return RefuseName(FormatText(IDS_WORKSTATION_ADDRESS_TAKEN, {text}),
                        IDS_WORKSTATION_ADDRESS_CAPTION);
    }
    renamed_ = true;
    return S_OK;
  }
  if (!mapped || bytes.find_first_not_of(kWorkstationCharacters) != std::string::npos) {
    return RefuseName(LoadResourceString(IDS_WORKSTATION_NAME_CHARACTERS));
  }
  if (taken) return RefuseName(FormatText(IDS_WORKSTATION_NAME_TAKEN, {text}));
  renamed_ = true;
  return S_OK;
}

// An unknown name gives S_FALSE. The name is read before the workstation is shut down, because the
// audit is written after its entry is gone.
HRESULT ZARACWorkstnGroup::Delete(BSTR workstation) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACWorkstnGroup> hold(this);
  const std::optional<uint64_t> order = FindWorkstation(TextOf(workstation));
  if (!order) return S_FALSE;
  ComPtr<WorkstationLink> link = workstations_.at(*order).link;
  const std::u16string name = NameOf(link->node());
  link->RemoveFromNavigator();
  link->ShutdownNode();
  workstations_.Erase(*order, nullptr);
  Audit(FormatText(IDS_AUDIT_WORKSTATION_DELETED, {name, TextOf(name_)}),
        IDS_AUDIT_TITLE_WORKSTATIONS);
  return S_OK;
}

// Runs the same path as the Delete command, with the group held alive for its length.
HRESULT ZARACWorkstnGroup::DeleteStale() {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACWorkstnGroup> hold(this);
  return DeleteCommand();
}

HRESULT ZARACWorkstnGroup::GetClassID(CLSID* clsid) {
  return AnswerOut(clsid, CLSID_ZARACWorkstnGroup);
}

HRESULT ZARACWorkstnGroup::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

// Reads the record from the version on, because the list has already read the leading GUID; the
// version itself is not checked. The GUID, name and description are all read before any is stored,
// so a short read there leaves the group as it was. The restrictions record follows, then count
// workstation entries, each a name followed by that workstation's own record. Any failure returns
// before the sweep, so a load that stops part-way removes no workstation.
HRESULT ZARACWorkstnGroup::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<ZARACWorkstnGroup> hold(this);
  uint32_t version = 0, count = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
  GUID inner{};
  if (HRESULT hr = ReadGuid(stream, &inner); FAILED(hr)) return hr;
  Bstr name, description;
  if (HRESULT hr = ReadStreamString(stream, name.Out()); FAILED(hr)) return hr;
  if (HRESULT hr = ReadStreamString(stream, description.Out()); FAILED(hr)) return hr;
  guid_ = inner;
  AssignStoredBSTR(&name_, name.Get());
  AssignStoredBSTR(&description_, description.Get());
  ComPtr<IPersistStream> restrictions;
  // Without a restrictions object the record cannot be followed past this point, so the load
  // fails.
  if (!restrictions_ || FAILED(ComQuery(restrictions_.Get(), &restrictions))) return E_FAIL;
  if (HRESULT hr = restrictions->Load(stream); FAILED(hr)) return hr;

  const auto before = Workstations();
  // The names read, by case key: keys are equal exactly when the names compare equal.
  std::unordered_set<std::u32string> read;
  // Each entry reads at least a string's count, so a count larger than the stream ends at its
  // first short read.
  for (uint32_t i = 0; i < count; ++i) {
    Bstr front;
    if (HRESULT hr = ReadStreamString(stream, front.Out()); FAILED(hr)) return hr;
    const std::u16string_view front_name = TextOf(front.Get());
    // A name met twice would leave one workstation for two records, and the next save would
    // lose the first.
    if (!read.insert(Cp1252CaseKey(front_name)).second) return STG_E_DOCFILECORRUPT;
    // A workstation already held under this name is loaded again in place; otherwise a new one is
    // made and adopted.
    const std::optional<uint64_t> held = FindWorkstation(front_name);
    const bool created = !held;
    uint64_t order = 0;
    if (created) {
      ComPtr<IZARACWorkstation> workstation;
      if (FAILED(CreateInProcess(CLSID_ZARACWorkstation, &workstation)) || !workstation) {
        return E_FAIL;
      }
      order = AdoptWorkstation(workstation.Get());
    } else {
      order = *held;
    }
    ComPtr<WorkstationLink> link = workstations_.at(order).link;
    ComPtr<IPersistStream> persist;
    if (HRESULT hr = ComQuery(link->node(), &persist); FAILED(hr)) return hr;
    const HRESULT loaded = persist->Load(stream);
    // What the workstation read may have changed its name, also when it failed part-way.
    ReindexWorkstation(order);
    if (FAILED(loaded)) return loaded;
    // The name inside the record must match the leading name with CP1252 case folded, the same
    // rule the duplicate check uses.
    if (!EqualsIgnoringCp1252Case(NameOf(link->node()), front_name)) return STG_E_DOCFILECORRUPT;
    if (created && node_state().children_added) ShowNewChild(link.Get());
  }

  // Workstations held before the load whose name key was not read are swept through
  // IZARACWorkstationsRemoval.
  DeleteStaleNodes<IZARACWorkstationsRemoval>(before, [&](IZARACWorkstation* workstation) {
    return read.count(Cp1252CaseKey(NameOf(workstation))) != 0;
  });
  return S_OK;
}

// Writes, in order: the GUID, kRecordVersion, the workstation count, the GUID again, the name, the
// description and the restrictions record, then each workstation's name followed by its own
// record. The first GUID is the lead the list reads to find the group; Load starts at the version
// and reads the second as the inner GUID. The count comes from the same snapshot as the records,
// so the two agree.
HRESULT ZARACWorkstnGroup::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  const auto workstations = Workstations();
  if (HRESULT hr = WriteGuid(stream, guid_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteU32(stream, kRecordVersion); FAILED(hr)) return hr;
  if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(workstations.size())); FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = WriteGuid(stream, guid_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, name_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, description_); FAILED(hr)) return hr;
  ComPtr<IPersistStream> restrictions;
  if (!restrictions_ || FAILED(ComQuery(restrictions_.Get(), &restrictions))) return E_FAIL;
  if (HRESULT hr = restrictions->Save(stream, TRUE); FAILED(hr)) return hr;
  for (const auto& link : workstations) {
    Bstr name(NameOf(link->node()));
    if (HRESULT hr = WriteStreamString(stream, name.Get()); FAILED(hr)) return hr;
    ComPtr<IPersistStream> persist;
    if (HRESULT hr = ComQuery(link->node(), &persist); FAILED(hr)) return hr;
    if (HRESULT hr = persist->Save(stream, TRUE); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Sums what Save writes. With a 16-byte GUID the fixed part is 2 * 16 + 2 * 4 = 40 bytes. To that
// it adds the two texts, the restrictions' own maximum, and for each workstation its name and its
// record's maximum. Any part that cannot answer fails the call.
HRESULT ZARACWorkstnGroup::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  // The GUID twice, the version and the workstation count, then the texts and the records.
  uint64_t total = 2 * kGuidByteLength + 2 * sizeof(uint32_t) + StreamStringSize(name_) +
                   StreamStringSize(description_);
  ComPtr<IPersistStream> restrictions;
  if (!restrictions_ || FAILED(ComQuery(restrictions_.Get(), &restrictions))) return E_FAIL;
  ULARGE_INTEGER part{};
  if (HRESULT hr = restrictions->GetSizeMax(&part); FAILED(hr)) return hr;
  total += part.QuadPart;
  for (const auto& link : Workstations()) {
    ComPtr<IPersistStream> persist;
    if (HRESULT hr = ComQuery(link->node(), &persist); FAILED(hr)) return hr;
    if (HRESULT hr = persist->GetSizeMax(&part); FAILED(hr)) return hr;
    total += StreamStringSize(Bstr(NameOf(link->node())).Get()) + part.QuadPart;
  }
  size->QuadPart = total;
  return S_OK;
}

// No custom edit dialog, left icon or custom right view is offered for either property.
HRESULT ZARACWorkstnGroup::SupportCustomEditDialog(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACWorkstnGroup::DisplayCustomEditDialog(HWND, IDispatch*, DISPID, LONG* result) {
  if (result != nullptr) *result = 0;
  return S_FALSE;
}

HRESULT ZARACWorkstnGroup::SupportIconOnLeft(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACWorkstnGroup::GetLeftIconHandle(IDispatch*, DISPID, HBITMAP* icon) {
  return AnswerOut<HBITMAP>(icon, nullptr);
}

HRESULT ZARACWorkstnGroup::SupportCustomViewOnRight(IDispatch*, DISPID, LONG* result) {
  return AnswerOut<LONG>(result, 0);
}

HRESULT ZARACWorkstnGroup::GetCustomViewInfo(IDispatch*, DISPID, BSTR* text, LONG* result) {
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  return AnswerOut<LONG>(result, 0);
}

// Only Name and Description get a display name from the resources, with result 1. Any other id
// gives result 0 and a null text.
HRESULT ZARACWorkstnGroup::GetCustomPropertyName(IDispatch*, DISPID id, BSTR* text,
                                                 LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr || result == nullptr) return E_POINTER;
  *text = nullptr;
  const int name = id == kNameId          ? IDS_PROP_WSGROUP_NAME
                   : id == kDescriptionId ? IDS_PROP_DESCRIPTION
                                          : 0;
  if (name == 0) return AnswerOut<LONG>(result, 0);
  *text = BstrFromUtf8(LoadResourceString(name)).Detach();
  return AnswerOut<LONG>(result, 1);
}

HRESULT ZARACWorkstnGroup::HasCustomEditDialog(DISPID) { return S_FALSE; }

// The navigator label is the group's name.
HRESULT ZARACWorkstnGroup::Label(BSTR* name) { return get_Name(name); }

std::vector<ComPtr<IZARACWorkstation>> ZARACWorkstnGroup::WorkstationNodes() const {
  std::vector<ComPtr<IZARACWorkstation>> nodes;
  for (const auto& [order, workstation] : workstations_) {
    nodes.emplace_back(workstation.link->node());
  }
  return nodes;
}

NodeList ZARACWorkstnGroup::ShownChildren() {
  NodeList children;
  for (const auto& [order, workstation] : workstations_) {
    children.emplace_back(workstation.link.Get());
  }
  return children;
}

// Covers Delete, Rename, Properties, Help and New Workstation; all but Help carry command text.
bool ZARACWorkstnGroup::HandlesCommand(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kCommandHelp ||
         command == kCommandNewWorkstation;
}

// New Workstation needs edit rights; every other command follows the base.
bool ZARACWorkstnGroup::CommandEnabled(LONG command) {
  if (command == kCommandNewWorkstation) return node_state().EditAllowed();
  return RenamableNavigatorNode::CommandEnabled(command);
}

HRESULT ZARACWorkstnGroup::RunCommand(LONG command) {
  if (command == kCommandNewWorkstation) return NewWorkstation();
  return RenamableNavigatorNode::RunCommand(command);
}

bool ZARACWorkstnGroup::HasCommandText(LONG command) const {
  return command != kCommandHelp && HandlesCommand(command);
}

// Asks for confirmation only when not in undo and the check-out state is 1. In that case, without
// a window nothing is deleted and S_FALSE returns, and Cancel returns S_OK with nothing deleted.
// An InUndo call that fails counts as not in undo. The extensions and GUID are copied before
// RemoveFromList, because the list shuts the group down while removing it; the host then hears
// ObjectDeleted for that GUID.
HRESULT ZARACWorkstnGroup::DeleteCommand() {
  const NodeState& node = node_state();
  LONG in_undo = 0;
  if (node.manager_priv() && FAILED(node.manager_priv()->InUndo(&in_undo))) in_undo = 0;
  if (in_undo == 0 && node.check_out == 1) {
    if (node.window() == nullptr) return S_FALSE;
    if (MessageBox(node.window(), LoadResourceString(IDS_CONFIRM_DELETE_WSGROUP),
                   LoadResourceString(IDS_CONFIRM_DELETE_WSGROUP_CAPTION),
                   MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      return S_OK;
    }
  }
  ComPtr<ZARACWorkstnGroup> hold(this);
  ComPtr<IGdxExtensions> extensions = node.extensions();
  const GUID guid = guid_;
  RemoveFromList();
  ComPtr<IGdxExtPropNotify> notify;
  if (extensions && SUCCEEDED(ComQuery(extensions.Get(), &notify))) notify->ObjectDeleted(&guid);
  return S_OK;
}

// Prefers removal by GUID. A parent without IZARACWorkstationListRemoval is asked to delete by the
// exact name instead, and without a parent nothing happens.
void ZARACWorkstnGroup::RemoveFromList() {
  if (!parent_) return;
  ComPtr<IZARACWorkstationListRemoval> removal;
  GUID guid = guid_;
  if (SUCCEEDED(ComQuery(parent_.Get(), &removal))) {
    removal->RemoveGroup(&guid);
  } else {
    Bstr name(TextOf(name_));
    parent_->Delete(name.Get());
  }
}

// Answers only for notices about this group's own GUID, with kNameId as the property that renames
// it.
LONG ZARACWorkstnGroup::OwnPropChanged(const GUID* object, LONG property_id) {
  return AnswerOwnChange(object != nullptr && *object == guid_, property_id, kNameId);
}

// When the host reports this group deleted, its shown children are taken out and the group leaves
// the list.
void ZARACWorkstnGroup::OwnObjectDeleted(const GUID* object) {
  if (object == nullptr || *object != guid_) return;
  if (node_state().children_added) state().RemoveChildren(ShownChildren());
  RemoveFromList();
}

// The group's own dual IDispatch, cast through DualDispatch to pick one of its IDispatch bases.
HRESULT ZARACWorkstnGroup::InspectedRecord(ComPtr<IDispatch>* record) {
  *record = static_cast<IDispatch*>(
      static_cast<DualDispatch<ZARACWorkstnGroup, IZARACWorkstnGroup>*>(this));
  return S_OK;
}

// Shows the companion topic, then clears the inspector and fills it with a container holding the
// group and, at position 1, its restrictions. Any failure along the way returns S_OK and leaves
// the inspector empty. The inspector is read-only when edits are not allowed.
HRESULT ZARACWorkstnGroup::SelectedInNavigator() {
  state().ShowCompanionTopic(CompanionTopic());
  NodeState& node = state();
  if (!node.inspector()) return S_OK;
  node.inspector()->ReleaseObject();
  ComPtr<IDispatch> group;
  InspectedRecord(&group);
  ComPtr<IZARIDispatchContainer> container;
  if (FAILED(MakeRecordContainer(group.Get(), container.GetAddressOf()))) return S_OK;
  // The group and its restrictions show side by side, each with all its properties.
  container->SetIntersect(FALSE);
  ComPtr<IDispatch> restrictions;
  if (!restrictions_ || FAILED(ComQuery(restrictions_.Get(), &restrictions)) ||
      FAILED(container->InsertAt(1, restrictions.Get()))) {
    return S_OK;
  }
  ComPtr<IZARPropertyDispatch2> shown;
  if (SUCCEEDED(ComQuery(node.inspector().Get(), &shown))) {
    shown->SetObjectEx(container.Get(), OwnNotify(), InspectsReadOnly() ? 1 : 0);
  }
  return S_OK;
}

// The restrictions are recognised by comparing IUnknown pointers, which COM keeps the same for one
// object. Their topic overrides the one chosen by property id.
void ZARACWorkstnGroup::ShowPropertyHelp(IDispatch* object, DISPID id) {
  ComPtr<IUnknown> shown, own_restrictions;
  if (object != nullptr) ComQuery(object, &shown);
  if (restrictions_) ComQuery(restrictions_.Get(), &own_restrictions);
  LONG topic = id == kDescriptionId ? 3272 : 3271;
  if (shown && shown == own_restrictions) topic = 3273;
  state().ShowCompanionTopic(topic);
}

// Always adds just this one workstation under the group's node.
void ZARACWorkstnGroup::ShowNewChild(WorkstationLink* link) {
  const NodeState& node = node_state();
  link->AddToNavigator(node.tab, node.node_id, node.image_list);
}

// Unlike NewGroup, the workstation is adopted before it is named; a workstation its group has just
// made takes its first name without the rules, so the default name holds. The index is then read
// again so that FindWorkstation sees the name. The workstation is shown on its own, or with all
// children when none were shown yet and the group is in the navigator; it is then selected and its
// rename started. A workstation that cannot be made ends the command with S_OK.
HRESULT ZARACWorkstnGroup::NewWorkstation() {
  ComPtr<IZARACWorkstation> workstation;
  if (FAILED(CreateInProcess(CLSID_ZARACWorkstation, &workstation)) || !workstation) return S_OK;
  const std::u16string name =
      FirstFreeName(IDS_WORKSTATION_DEFAULT_NAME, workstations_.size(),
                    [&](std::u16string_view candidate) {
                      return FindWorkstation(candidate).has_value();
                    });
  Audit(FormatText(IDS_AUDIT_WORKSTATION_ADDED, {name, TextOf(name_)}),
        IDS_AUDIT_TITLE_WORKSTATIONS);
  const uint64_t order = AdoptWorkstation(workstation.Get());
  ComPtr<WorkstationLink> link = workstations_.at(order).link;
  Bstr named(name);
  workstation->put_Name(named.Get());
  ReindexWorkstation(order);
  if (node_state().children_added) {
    ShowNewChild(link.Get());
  } else if (node_state().node_id != 0) {
    state().AddChildren(ShownChildren());
  }
  workstation->Select();
  ComPtr<IZARCommand> command;
  if (SUCCEEDED(ComQuery(workstation.Get(), &command))) command->OnCommand(kCommandRename);
  return S_OK;
}

// Writes to the workstations audit under the given title.
void ZARACWorkstnGroup::Audit(const std::string& message, int title_id) {
  WriteWorkstationsAudit(node_state().extensions().Get(), message, title_id);
}
