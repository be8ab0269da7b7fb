/*
 * Drives one group node of a project's list. Initialize keeps the group record and the parent and
 * finds the navigator tree and the help service. AddToNavigator places the node sorted below its
 * parent, and Shutdown takes it out of the tree and drops every reference. Deleting the group and
 * the Properties command are left to the parent, which also decides whether deletion is enabled.
 */
#include "users_groups/project_group_node.h"

#include "hostapi/framework_sink.h"
#include "module/resource_strings.h"
#include "platform/resources/menu.h"
#include "resources/ids.h"
#include "users_groups/record_identity.h"

namespace {

constexpr LONG kCompanionTopic = 3211;
constexpr LONG kHelpTopic = 3210;
// Property help of the shown record: its name and its description.
constexpr LONG kNameTopic = 3000;
constexpr LONG kDescriptionTopic = 3001;

}  // namespace

// The group and the parent are kept before any lookup. A failed navigator query returns its own
// error, while any failure in finding help runs Shutdown and reports E_UNEXPECTED.
HRESULT ZARACGroupNode::Initialize(IUnknown* framework, IUnknown* navigator,
                                   IZARACGroupNodeParent* parent, IZARACGroupObj* group) {
  ModuleStateScope scope(ExtensionModuleState());
  group_ = group;
  parent_ = parent;
  if (HRESULT hr = ComQuery(navigator, &tree_); FAILED(hr)) return hr;
  ComPtr<IZARFrameWorkSink> sink;
  ComPtr<IUnknown> found;
  if (FAILED(ComQuery(framework, &sink)) ||
      FAILED(sink->FindService(kServiceHelp, found.GetAddressOf())) ||
      FAILED(ComQuery(found.Get(), &help_))) {
    Shutdown();
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT ZARACGroupNode::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  // Only a nonzero id is taken out of the tree, and it is cleared either way, so a second Shutdown
  // removes nothing.
  if (node_id_ != 0 && tree_) tree_->RemoveNode(tab_, node_id_);
  node_id_ = 0;
  parent_ = nullptr;
  group_ = nullptr;
  help_ = nullptr;
  tree_ = nullptr;
  return S_OK;
}

HRESULT ZARACGroupNode::AddToNavigator(LONG tab, LONG parent_node_id, LONG* node_id) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<ZARACGroupNode> hold(this);
  tab_ = tab;
  parent_id_ = parent_node_id;
  if (!tree_) return E_UNEXPECTED;
  const HRESULT hr = tree_->AddNode(NodeUnknown(), kNavigatorInsertSorted);
  // The id is written whether or not AddNode succeeded.
  if (node_id != nullptr) *node_id = node_id_;
  return hr;
}

HRESULT ZARACGroupNode::GetGroupObject(IZARACGroupObj** group) {
  if (group == nullptr) return E_POINTER;
  *group = nullptr;
  if (!group_) return E_FAIL;
  return group_.CopyTo(group);
}

HRESULT ZARACGroupNode::PropChanged(const GUID*, LONG property_id) {
  ModuleStateScope scope(ExtensionModuleState());
  // Only property 3 matters here: it refreshes all of the parent's children, so the list is
  // redrawn. Any other property is answered S_FALSE.
  if (property_id != 3) return S_FALSE;
  if (!tree_) return E_FAIL;
  return tree_->RefreshChildren(tab_, parent_id_);
}

HRESULT ZARACGroupNode::ObjectDeleted(const GUID* object) {
  ModuleStateScope scope(ExtensionModuleState());
  if (object == nullptr) return E_POINTER;
  // The parent shuts this node down on the way.
  ComPtr<IZARACGroupNodeParent> parent = parent_;
  if (!parent) return S_FALSE;
  // The parent gets a local copy of the GUID rather than the caller's pointer while it shuts this
  // node down.
  GUID deleted = *object;
  return parent->DeleteGroupNode(&deleted);
}

HRESULT ZARACGroupNode::UpdateContextIdInfo(IDispatch*, DISPID id) {
  ModuleStateScope scope(ExtensionModuleState());
  // DISPID 3 shows the name topic and 4 the description topic; other properties have no help here.
  if (id != 3 && id != 4) return E_FAIL;
  return ShowProjectCompanionTopic(help_.Get(), id == 3 ? kNameTopic : kDescriptionTopic);
}

HRESULT ZARACGroupNode::Label(BSTR* name) {
  if (!group_) return E_FAIL;
  return group_->get_Name(name);
}

HRESULT ZARACGroupNode::Selected() {
  if (ComPtr<IZARACGroupNodeParent> parent = parent_) {
    parent->NotifyNodeSelected(node_id_, group_.Get(), static_cast<IZARDispatchNotify*>(this));
  }
  return ShowProjectCompanionTopic(help_.Get(), kCompanionTopic);
}

HRESULT ZARACGroupNode::ContextMenu(LONG x, LONG y) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, kCommandDelete,
             LoadResourceString(IDS_PROJECT_REMOVE_GROUP).c_str());
  AppendMenu(popup, MF_STRING, kCommandProperties,
             LoadResourceString(IDS_USER_MENU_PROPERTIES).c_str());
  const HRESULT hr = TrackProjectMenu(tree_.Get(), NodeUnknown(), popup, x, y);
  DestroyMenu(popup);
  return hr;
}

std::optional<bool> ZARACGroupNode::CommandEnabled(LONG command) {
  switch (command) {
    case kCommandDelete: {
      // Enabled only when the parent allows changes, the GUID can be read and the parent does not
      // answer S_OK for the admin group. An IsAdminGroup failure therefore leaves it enabled.
      if (!parent_ || parent_->CanAddDeleteGroups() != S_OK) return false;
      GUID guid{};
      if (FAILED(GroupGuid(&guid))) return false;
      return parent_->IsAdminGroup(&guid) != S_OK;
    }
    case kCommandProperties: return true;
    default: return std::nullopt;
  }
}

HRESULT ZARACGroupNode::RunCommand(LONG command) {
  switch (command) {
    case kCommandDelete: {
      GUID guid{};
      if (HRESULT hr = GroupGuid(&guid); FAILED(hr)) return hr;
      ComPtr<IZARACGroupNodeParent> parent = parent_;
      return parent->DeleteGroupNode(&guid);
    }
    case kCommandProperties: {
      ComPtr<IZARCommand2> parent_command;
      // S_FALSE when there is no parent or the parent has no IZARCommand2 to handle Properties.
      if (!parent_ || FAILED(ComQuery(parent_.Get(), &parent_command))) return S_FALSE;
      return parent_command->OnCommand(kCommandProperties);
    }
    case kCommandHelp: return ShowProjectHelpTopic(help_.Get(), kHelpTopic);
    default: return S_FALSE;
  }
}

HRESULT ZARACGroupNode::GroupGuid(GUID* guid) {
  if (!group_) return E_FAIL;
  return RecordGuid(group_.Get(), guid);
}
