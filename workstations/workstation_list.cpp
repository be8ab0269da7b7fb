/*
 * Runs the Workstation Groups node. It passes dispatch and navigator calls to the NavigatorNode
 * base, lists the groups to callers, merges restrictions from listed groups into a permissions
 * object, judges group names, and makes and removes groups. Each group sits in groups_ as a
 * GroupLink in list order, and own_class tells whether it is a ZARACWorkstnGroup; foreign_groups_
 * counts the others. A group joins only through Adopt, which makes this list its parent so that
 * its later renames come back to CanChangeName. Remove takes one group out, and ShutdownParts
 * clears them all.
 */
#include "workstations/workstation_list.h"

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "workstations/node_services.h"
#include "workstations/workstn_group.h"

namespace {

// The whole set a group name may use: ASCII digits, the underscore and ASCII letters.
// CanChangeName refuses any other character.
constexpr char kGroupNameCharacters[] =
    "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

HRESULT ZARACWorkstationList::GetTypeInfoCount(UINT* count) {
  return NavigatorNode::GetTypeInfoCount(count);
}

HRESULT ZARACWorkstationList::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
  return NavigatorNode::GetTypeInfo(index, lcid, info);
}

HRESULT ZARACWorkstationList::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) {
  return NavigatorNode::GetIDsOfNames(riid, names, count, lcid, ids);
}

HRESULT ZARACWorkstationList::Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* arg_error) {
  return NavigatorNode::Invoke(id, riid, lcid, flags, params, result, exception, arg_error);
}

// The list has no parent node; it takes its framework sink from the window and answers S_OK
// whatever InitializeNode does.
HRESULT ZARACWorkstationList::Initialize(HWND window, IGdxExtensions* extensions) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, FrameworkSinkFor(window).Get(), extensions);
  return S_OK;
}

HRESULT ZARACWorkstationList::AddToNavigator(LONG tab, LONG parent_id, LONG image_list) {
  if (node_state().window() == nullptr) return S_OK;
  return AddListToNavigator(tab, parent_id, image_list);
}

HRESULT ZARACWorkstationList::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

// The links are copied before groups_ is cleared, so each group is shut down after the list no
// longer holds it. With no groups left, the foreign count goes back to zero.
void ZARACWorkstationList::ShutdownParts() {
  const auto groups = Groups();
  groups_.Clear();
  foreign_groups_ = 0;
  for (const auto& link : groups) link->ShutdownNode();
}

HRESULT ZARACWorkstationList::RemoveFromNavigator() {
  ModuleStateScope scope(ExtensionModuleState());
  // hold keeps the list alive to the end of the call, even if removing nodes drops other
  // references to it.
  ComPtr<ZARACWorkstationList> hold(this);
  if (node_state().window() == nullptr) return S_OK;
  // Children are removed only if they were added; then the list's own node is removed.
  if (node_state().children_added) state().RemoveChildren(ChildNodes());
  state().RemoveSelf();
  return S_OK;
}

HRESULT ZARACWorkstationList::RefreshNodes(LONG check_out_state) {
  return NavigatorNode::RefreshNodes(check_out_state);
}

HRESULT ZARACWorkstationList::GetWorkstnGroupCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<LONG>(groups_.size());
  return S_OK;
}

std::vector<ComPtr<ZARACWorkstationList::GroupLink>> ZARACWorkstationList::Groups() const {
  return groups_.Links();
}

// *actual_size is set before any check, so a caller refused with ZAR_E_ARRAY_FULL learns the size
// it needs: three groups and max_size 2 give *actual_size 3 and ZAR_E_ARRAY_FULL. Each pointer
// handed back carries its own reference, which the caller releases. groups may be null only when
// the list is empty.
HRESULT ZARACWorkstationList::GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                                                  IZARACWorkstnGroup** groups) {
  if (actual_size == nullptr) return E_POINTER;
  const auto held = Groups();
  *actual_size = static_cast<LONG>(held.size());
  if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
  if (groups == nullptr && !held.empty()) return E_POINTER;
  for (size_t i = 0; i < held.size(); ++i) {
    groups[i] = held[i]->node();
    groups[i]->AddRef();
  }
  return S_OK;
}

// Resets the caller's permissions object to ertEveryone. Then, for each held group in list order,
// it looks for an entry of the caller's array with the same GUID; if that group holds the
// workstation, Merge is called on the group's restrictions with the caller's object. The inner
// loop stops at the first matching entry, so a group listed twice merges once. Each failure is
// skipped, and the call still answers S_OK.
HRESULT ZARACWorkstationList::GetPermsFromWkstnGroups(BSTR workstation, LONG size,
                                                      IZARACWorkstnGroup** groups, GUID*,
                                                      IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  // A missing or empty perms slot, or one that is not an IZARACPermsObj, leaves nothing to fill.
  if (perms == nullptr || *perms == nullptr) return S_OK;
  ComPtr<IZARACPermsObj> target;
  if (FAILED(ComQuery(*perms, &target))) return S_OK;
  target->Reset(ertEveryone);
  for (const auto& link : Groups()) {
    GUID guid{};
    // A group whose GUID cannot be read can match no entry.
    if (FAILED(GroupGuid(link->node(), &guid))) continue;
    for (LONG i = 0; i < size && groups != nullptr; ++i) {
      ComPtr<IZARGUIDIdentification> identity;
      if (groups[i] == nullptr || FAILED(ComQuery(groups[i], &identity)) ||
          identity->IsEqualGUID(&guid) != S_OK) {
        continue;
      }
      if (link->node()->IsWkstnInWkstnGroup(workstation) == S_OK) {
        ComPtr<IUnknown> restrictions;
        ComPtr<IZARACPermsObj> source;
        if (SUCCEEDED(link->node()->GetWkstnGroupRestrictions(restrictions.GetAddressOf())) &&
            restrictions && SUCCEEDED(ComQuery(restrictions.Get(), &source))) {
          source->Merge(target.Get());
        }
      }
      break;
    }
  }
  return S_OK;
}

HRESULT ZARACWorkstationList::Delete(BSTR group) {
  ModuleStateScope scope(ExtensionModuleState());
  // Deletion by name matches exactly, without folding letters; an unknown name gives E_FAIL.
  const std::optional<uint64_t> order = FindByName(TextOf(group), false);
  return order ? Remove(*order) : E_FAIL;
}

HRESULT ZARACWorkstationList::RemoveGroup(GUID* group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_POINTER;
  // An unknown GUID is not an error here: it gives S_FALSE.
  const uint64_t* order = groups_.OrderOfGuid(*group);
  return order != nullptr ? Remove(*order) : S_FALSE;
}

// order must name a held group. The audit reads the name while the group is still live. The
// navigator node is removed only if the list was placed in a tab, and the group is shut down
// before its entry is erased. Only an erased foreign group lowers foreign_groups_.
HRESULT ZARACWorkstationList::Remove(uint64_t order) {
  ComPtr<ZARACWorkstationList> hold(this);
  ComPtr<GroupLink> link = groups_.at(order).link;
  Audit(FormatText(IDS_AUDIT_WSGROUP_DELETED, {GroupName(link->node())}));
  if (node_state().tab != 0) link->RemoveFromNavigator();
  link->ShutdownNode();
  Group taken;
  if (groups_.Erase(order, &taken) && !taken.own_class) --foreign_groups_;
  return S_OK;
}

// Applies three rules in order, each with its own warning: only characters of
// kGroupNameCharacters, at most kMaxNameLength (20) UTF-16 units, and no group already holding the
// name with ASCII letters folded. "Lab_1" passes, "Lab-1" fails on the '-', and "lab_1" fails when
// "LAB_1" is held. The empty name meets all three here, because the set check finds nothing and
// the taken check is skipped.
HRESULT ZARACWorkstationList::CanChangeName(GUID* group, BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  const std::u16string_view text = TextOf(name);
  // Letters beyond ASCII are outside the allowed set in any code page.
  std::string ascii;
  bool outside = false;
  for (char16_t unit : text) {
    // Each unit past ASCII sets outside and becomes '?', which is itself outside the set.
    if (unit >= 0x80) outside = true;
    ascii.push_back(static_cast<char>(unit < 0x80 ? unit : '?'));
  }
  if (outside || ascii.find_first_not_of(kGroupNameCharacters) != std::string::npos) {
    Warn(LoadResourceString(IDS_WSGROUP_NAME_CHARACTERS));
    return E_FAIL;
  }
  if (text.size() > kMaxNameLength) {
    Warn(LoadResourceString(IDS_WSGROUP_NAME_LENGTH));
    return E_FAIL;
  }
  if (!text.empty() && FindByName(text, true)) {
    Warn(FormatText(IDS_WSGROUP_NAME_TAKEN, {text}));
    return E_FAIL;
  }
  // Marks the group so that FindByName indexes it again once its new name is stored.
  if (group != nullptr) groups_.NoteRenamed(*group);
  return S_OK;
}

// With no window the warning is dropped, but the caller still gets E_FAIL.
void ZARACWorkstationList::Warn(const std::string& message) {
  if (node_state().window() == nullptr) return;
  MessageBox(node_state().window(), message, LoadResourceString(IDS_WSGROUP_NAME_CAPTION),
             MB_ICONWARNING);
}

HRESULT ZARACWorkstationList::Label(BSTR* name) {
  *name = BstrFromUtf8(LoadResourceString(IDS_NODE_WORKSTATION_GROUPS)).Detach();
  return S_OK;
}

NodeList ZARACWorkstationList::ChildNodes() {
  NodeList children;
  children.reserve(groups_.size());
  for (const auto& [order, group] : groups_) children.emplace_back(group.link.Get());
  return children;
}

// Properties stands in the list's menu, but the list has none to show: it answers for the
// command only to grey it, where a host would otherwise enable what it does not answer for.
bool ZARACWorkstationList::HandlesCommand(LONG command) const {
  return command == kCommandHelp || command == kCommandNewGroup || command == kCommandProperties;
}

// New Group needs edit rights. Properties is always greyed, and Help stays enabled.
bool ZARACWorkstationList::CommandEnabled(LONG command) {
  if (command == kCommandNewGroup) return node_state().EditAllowed();
  return command != kCommandProperties;
}

HRESULT ZARACWorkstationList::RunCommand(LONG command) {
  if (command == kCommandNewGroup) return NewGroup();
  return NavigatorNode::RunCommand(command);
}

// The group is initialized with this list's window, its extensions and this list's IUnknown as
// parent, then appended and indexed by GUID and name. own_class comes from dynamic_cast, so a
// group made by another class registered for the group's class id counts as foreign.
uint64_t ZARACWorkstationList::Adopt(IZARACWorkstnGroup* group) {
  const NodeState& node = node_state();
  group->Initialize(node.window(), node.extensions().Get(), NodeUnknown());
  Group entry;
  entry.link = GroupLink::Make(group);
  entry.own_class = dynamic_cast<ZARACWorkstnGroup*>(group) != nullptr;
  if (!entry.own_class) ++foreign_groups_;
  const uint64_t order = groups_.Append(std::move(entry));
  Reindex(order);
  has_children_ = true;
  return order;
}

// If the list's children are shown, only this group is added. If the list is in the navigator but
// its children are not shown, all children are added at once. Otherwise nothing is shown.
void ZARACWorkstationList::ShowNewChild(GroupLink* link) {
  const NodeState& node = node_state();
  if (node.children_added) {
    link->AddToNavigator(node.tab, node.node_id, node.image_list);
  } else if (node.node_id != 0) {
    state().AddChildren(ChildNodes());
  }
}

// A group that cannot be made ends the command quietly with S_OK. FirstFreeName, given the group
// count, picks a default name that FindByName finds free with letters folded.
HRESULT ZARACWorkstationList::NewGroup() {
  ComPtr<IZARACWorkstnGroup> group;
  if (FAILED(CreateInProcess(CLSID_ZARACWorkstnGroup, &group)) || !group) return S_OK;
  const std::u16string name =
      FirstFreeName(IDS_WSGROUP_DEFAULT_NAME, groups_.size(), [&](std::u16string_view candidate) {
        return FindByName(candidate, true).has_value();
      });
  Audit(FormatText(IDS_AUDIT_WSGROUP_ADDED, {name}));
  // Named before it has a parent: no rule runs for the default name.
  Bstr named(name);
  group->put_Name(named.Get());
  ComPtr<GroupLink> link = groups_.at(Adopt(group.Get())).link;
  ShowNewChild(link.Get());
  // The new group is selected and its rename started at once.
  group->Select();
  ComPtr<IZARCommand> command;
  if (SUCCEEDED(ComQuery(group.Get(), &command))) command->OnCommand(kCommandRename);
  return S_OK;
}

void ZARACWorkstationList::MarkBadFile() {
  if (node_state().manager_priv()) node_state().manager_priv()->SetBadFile();
}

void ZARACWorkstationList::Audit(const std::string& message) {
  WriteWorkstationsAudit(node_state().extensions().Get(), message, IDS_AUDIT_TITLE_WORKSTATION_LIST);
}

// A name that cannot be read comes back empty, and FindByName treats it as the empty name.
std::u16string ZARACWorkstationList::GroupName(IZARACWorkstnGroup* group) {
  Bstr name;
  if (FAILED(group->get_Name(name.Out()))) return {};
  return std::u16string(name.View());
}

// A group that does not answer IZARGUIDIdentification returns the query's failure.
HRESULT ZARACWorkstationList::GroupGuid(IZARACWorkstnGroup* group, GUID* guid) {
  ComPtr<IZARGUIDIdentification> identity;
  if (HRESULT hr = ComQuery(group, &identity); FAILED(hr)) return hr;
  return identity->GetGUID(guid);
}
