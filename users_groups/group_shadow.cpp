/*
 * Runs the navigator node that stands for one user's membership in a group, sending label,
 * inspector and rename requests to the group record it holds, and running the membership's own
 * commands. Initialize stores that record and asks the parent for both the user's list sink and
 * the user's private interface. The remove command writes an audit entry, asks the user's list to
 * delete this node by the group's name, then tells the manager that the user left the group.
 * SetDeleteCalledFromUndo lets the next remove skip its enabling rule.
 */
#include "users_groups/group_shadow.h"

#include "idl/zar_ac_user_obj.h"
#include "manager/audit_writer.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "users_groups/group_obj.h"
#include "users_groups/record_identity.h"

namespace {

// Help topics: the companion pane's at selection and the help command's, by the group's name.
constexpr LONG kAdminGroupTopic = 3240;
constexpr LONG kEveryoneGroupTopic = 3230;
constexpr LONG kGroupCompanionTopic = 3400;
constexpr LONG kGroupCommandTopic = 3210;
constexpr LONG kNameTopic = 3000;
constexpr LONG kDescriptionTopic = 3001;

constexpr LONG kMemberNone = static_cast<LONG>(ID_CMD_MEMBER_NONE);
constexpr LONG kNewUser = static_cast<LONG>(ID_CMD_NEW_USER);

}  // namespace

HRESULT ZARACGroupShadow::Initialize(HWND window, IZARFrameWorkSink* sink,
                                     IGdxExtensions* extensions, IUnknown* parent,
                                     IZARACGroupObj* group) {
  ModuleStateScope scope(ExtensionModuleState());
  InitializeNode(window, sink, extensions);
  // The same parent is asked for two interfaces; either stays null when the parent lacks it, and
  // each later use checks for that.
  ComQuery(parent, &parent_sink_);
  ComQuery(parent, &user_);
  group_ = group;
  return S_OK;
}

HRESULT ZARACGroupShadow::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  ShutdownNode();
  return S_OK;
}

void ZARACGroupShadow::ShutdownParts() {
  group_ = nullptr;
  parent_sink_ = nullptr;
  user_ = nullptr;
}

HRESULT ZARACGroupShadow::Select() {
  ModuleStateScope scope(ExtensionModuleState());
  return state().SelectInNavigator();
}

HRESULT ZARACGroupShadow::SetName(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  // Unlike PutName, the record's answer is dropped here, so a refused rename still returns S_OK.
  if (group_) group_->put_Name(name);
  return S_OK;
}

HRESULT ZARACGroupShadow::GetGroupObject(IZARACGroupObj** group) {
  if (group == nullptr) return E_POINTER;
  *group = group_.Get();
  // A node without a record answers E_FAIL with a null out pointer; otherwise the caller gets its
  // own reference.
  if (*group == nullptr) return E_FAIL;
  (*group)->AddRef();
  return S_OK;
}

HRESULT ZARACGroupShadow::UserAddedToGroup(GUID*, GUID*) { return S_OK; }
HRESULT ZARACGroupShadow::UserRemovedFromGroup(GUID*, GUID*) { return S_OK; }

HRESULT ZARACGroupShadow::SetDeleteCalledFromUndo() {
  ModuleStateScope scope(ExtensionModuleState());
  delete_from_undo_ = true;
  return S_OK;
}

// Without a record, *name is left as given and S_OK is returned.
HRESULT ZARACGroupShadow::Label(BSTR* name) { return group_ ? group_->get_Name(name) : S_OK; }

LONG ZARACGroupShadow::CompanionTopic() {
  Bstr name;
  if (group_) group_->get_Name(name.Out());
  // The topic follows the name: the admin group gives 3240, the everyone group 3230, any other
  // group 3400.
  if (IsAdminGroupName(name.Get())) return kAdminGroupTopic;
  if (IsEveryoneGroupName(name.Get())) return kEveryoneGroupTopic;
  return kGroupCompanionTopic;
}

LONG ZARACGroupShadow::CommandHelpTopic() {
  const LONG topic = CompanionTopic();
  // Command help keeps the built-in groups' topics but turns the ordinary 3400 into 3210.
  return topic == kGroupCompanionTopic ? kGroupCommandTopic : topic;
}

bool ZARACGroupShadow::HandlesCommand(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kCommandHelp ||
         command == kMemberNone;
}

// Nobody leaves the everyone group by hand, and the administrator stays an administrator.
bool ZARACGroupShadow::CommandEnabled(LONG command) {
  // Only remove and rename have an enabling rule.
  if (command != kCommandDelete && command != kCommandRename) return true;
  // The bypass covers remove only; a rename still goes through the checks below.
  if (command == kCommandDelete && delete_from_undo_) return true;
  Bstr group_name;
  if (group_) group_->get_Name(group_name.Out());
  if (IsEveryoneGroupName(group_name.Get())) return false;
  // The everyone group has already returned false, so this catches the other built-in group: its
  // administrator user can be neither removed nor renamed.
  if (IsBuiltInGroupName(group_name.Get())) {
    Bstr user_name;
    if (user_) user_->GetName(user_name.Out());
    if (IsAdminUserName(user_name.Get())) return false;
  }
  return state().EditAllowed();
}

HRESULT ZARACGroupShadow::RunCommand(LONG command) {
  if (command == kMemberNone) return S_OK;
  return RenamableNavigatorNode::RunCommand(command);
}

HRESULT ZARACGroupShadow::DeleteCommand() {
  // Cleared first so that one SetDeleteCalledFromUndo excuses a single remove.
  delete_from_undo_ = false;
  // The user node's Delete shuts this node down: keep what the later steps use.
  ComPtr<ZARACGroupShadow> hold(this);
  ComPtr<IZARACGroupObj> group = group_;
  ComPtr<IZARACGroupListShadowSink> parent = parent_sink_;
  ComPtr<IZARGatrix_Priv> manager = node_state().manager_priv();
  ComPtr<IGdxExtensions> extensions = node_state().extensions();
  Bstr group_name;
  if (group) group->get_Name(group_name.Out());
  ComPtr<IZARACUserObj> user;
  if (user_) user_->GetUserObject(user.GetAddressOf());
  Bstr user_name;
  if (user) user->get_Name(user_name.Out());
  // Written before the list deletes the node, while both names can still be read.
  WriteAuditEntry(FormatResourceText(LoadResourceString(IDS_AUDIT_USER_LEFT_GROUP),
                                     {Utf8FromBstr(user_name.Get()), Utf8FromBstr(group_name.Get())}),
                  extensions.Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
  GUID user_guid{};
  GUID group_guid{};
  RecordGuid(user.Get(), &user_guid);
  RecordGuid(group.Get(), &group_guid);
  // The user's list finds the membership by the group's name, not its GUID.
  if (parent) parent->Delete(group_name.Get());
  // The manager gets the group's GUID first, then the user's.
  if (manager) manager->UserRemovedFromGroup(&group_guid, &user_guid);
  return S_OK;
}

bool ZARACGroupShadow::HasCommandText(LONG command) const {
  return command == kCommandDelete || command == kCommandRename ||
         command == kCommandProperties || command == kNewUser;
}

bool ZARACGroupShadow::HasBuiltInName() const {
  Bstr name;
  if (group_) group_->get_Name(name.Out());
  return IsBuiltInGroupName(name.Get());
}

LONG ZARACGroupShadow::OwnPropChanged(const GUID* object, LONG property_id) {
  // The name id passed here is the group record's, since the label shows that record's name.
  return AnswerOwnChange(IsRecordOf(group_.Get(), object), property_id, ZARACGroupObj::kNameId);
}

void ZARACGroupShadow::OwnObjectDeleted(const GUID* object) {
  if (!IsRecordOf(group_.Get(), object)) return;
  ComPtr<IZARACGroupListShadowSink> parent = parent_sink_;
  Bstr name;
  if (group_) group_->get_Name(name.Out());
  // A deleted group takes this membership node with it, removed through the user's list by the
  // name the record still holds.
  if (parent) parent->Delete(name.Get());
}

HRESULT ZARACGroupShadow::InspectedRecord(ComPtr<IDispatch>* record) {
  return ComQuery(group_.Get(), record);
}

LONG ZARACGroupShadow::PropertyHelpTopic(DISPID id) {
  switch (id) {
    case ZARACGroupObj::kNameId: return kNameTopic;
    case ZARACGroupObj::kDescriptionId: return kDescriptionTopic;
    // Other ids are returned unchanged as their own topics.
    default: return id;
  }
}

// The group record's rules decide the rename, refusing built-in names and names the group list
// rejects; a node with no record fails.
HRESULT ZARACGroupShadow::PutName(BSTR name) { return group_ ? group_->put_Name(name) : E_FAIL; }
