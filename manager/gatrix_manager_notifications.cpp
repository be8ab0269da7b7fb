// ZARGatrix passing on what changed: property changes and deletions go to the three lists and
// then to the host, membership changes to the user list and then the group list.
#include <array>

#include "manager/gatrix_manager.h"
#include "module/extension_module.h"
#include "platform/resources/module_state.h"

namespace {

// The lists and the host's notifier, in the order they are told.
using NotificationTargets = std::array<ComPtr<IGdxExtPropNotify>, 4>;

template <typename T>
void AddTarget(T* object, NotificationTargets* targets, size_t* count) {
  if (object == nullptr) return;
  ComPtr<IGdxExtPropNotify> target;
  if (FAILED(ComQuery(object, &target)) || !target) return;
  (*targets)[(*count)++] = std::move(target);
}

// The user list hears of a membership change before the group list; both are held for the
// calls, as either may let go of the manager.
void TellMembershipChange(IZARACUserList_Priv* user_list, IZARACGroupList_Priv* group_list,
                          HRESULT (IZARACUserList_Priv::*tell_users)(GUID*, GUID*),
                          HRESULT (IZARACGroupList_Priv::*tell_groups)(GUID*, GUID*), GUID* group,
                          GUID* user) {
  ComPtr<IZARACUserList_Priv> users(user_list);
  ComPtr<IZARACGroupList_Priv> groups(group_list);
  if (users) (users.Get()->*tell_users)(group, user);
  if (groups) (groups.Get()->*tell_groups)(group, user);
}

}  // namespace

// Counted references taken before the first call: a list told of a deletion may shut the
// manager down or release itself while the others are still to be told.
template <typename Notify>
void ZARGatrix::ForwardNotification(Notify notify) {
  NotificationTargets targets;
  size_t count = 0;
  if (!inactive_) {
    AddTarget(group_list_.Get(), &targets, &count);
    AddTarget(user_list_.Get(), &targets, &count);
    AddTarget(workstation_list_.Get(), &targets, &count);
  }
  if (!no_ui_ && host_framework_) {
    IUnknown* notifier = nullptr;
    if (SUCCEEDED(host_framework_->GetExtensionNotifier(&notifier))) {
      AddTarget(notifier, &targets, &count);
    }
  }
  for (size_t i = 0; i < count; ++i) notify(targets[i].Get());
}

HRESULT ZARGatrix::PropChanged(const GUID* object, LONG property_id) {
  ModuleStateScope scope(ExtensionModuleState());
  ForwardNotification(
      [&](IGdxExtPropNotify* target) { target->PropChanged(object, property_id); });
  return S_OK;
}

HRESULT ZARGatrix::ObjectDeleted(const GUID* object) {
  ModuleStateScope scope(ExtensionModuleState());
  ForwardNotification([&](IGdxExtPropNotify* target) { target->ObjectDeleted(object); });
  return S_OK;
}

HRESULT ZARGatrix::UserAddedToGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!inactive_) {
    TellMembershipChange(user_list_.Get(), group_list_.Get(), &IZARACUserList_Priv::UserAddedToGroup,
                         &IZARACGroupList_Priv::UserAddedToGroup, group, user);
  }
  return S_OK;
}

HRESULT ZARGatrix::UserRemovedFromGroup(GUID* group, GUID* user) {
  ModuleStateScope scope(ExtensionModuleState());
  if (!inactive_) {
    TellMembershipChange(user_list_.Get(), group_list_.Get(),
                         &IZARACUserList_Priv::UserRemovedFromGroup,
                         &IZARACGroupList_Priv::UserRemovedFromGroup, group, user);
  }
  return S_OK;
}
