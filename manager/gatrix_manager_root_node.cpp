// The "Access Control" root node's context menu, and the node images that follow the data
// set's check-out state: the root node's own and those of every node the three lists show.
#include "hostapi/navigator.h"
#include "manager/gatrix_manager.h"
#include "module/check_out_state.h"
#include "module/extension_module.h"
#include "platform/resources/menu.h"
#include "platform/resources/module_state.h"
#include "platform/ui/wait_cursor.h"
#include "resources/ids.h"

namespace {

constexpr int kRootNodeSubMenu = 0;

}  // namespace

HRESULT ZARGatrix::OnContextMenu(LONG, LONG x, LONG y) {
  ModuleStateScope scope(ExtensionModuleState());
  // The menu's enabling reads the cached check-out state, which this fills.
  QueryCheckOutState();
  ComPtr<IZARNavigatorMenu> popup_host;
  if (!navigator_ || FAILED(ComQuery(navigator_.Get(), &popup_host)) || !popup_host) return S_OK;
  HMENU menu = LoadMenu(AfxGetResourceHandle(), IDR_NODE_MENU);
  if (menu == nullptr) return S_OK;
  // The chosen command runs during the call and may release the last references to us.
  ComPtr<ZARGatrix> hold(this);
  if (HMENU popup = GetSubMenu(menu, kRootNodeSubMenu); popup != nullptr) {
    popup_host->TrackPopupMenu(SelfUnknown(), popup, x, y);
  }
  DestroyMenu(menu);
  return S_OK;
}

void ZARGatrix::RefreshNodeImages() {
  if (!navigator_) return;
  // Each list may be told of the state through nodes that call back into the manager.
  ComPtr<IZARNavigator> navigator(navigator_);
  ComPtr<IZARACUserList_Priv> users(user_list_);
  ComPtr<IZARACGroupList_Priv> groups(group_list_);
  ComPtr<IZARACWorkstationList> workstations(workstation_list_);
  CWaitCursor wait;
  navigator->RefreshNode(tab_id_, root_node_id_, kNavigatorRefreshCheckOut);
  const LONG state = GetCheckOutState(extensions_.Get());
  if (users) users->RefreshNodes(state);
  if (groups) groups->RefreshNodes(state);
  if (workstations) workstations->RefreshNodes(state);
  wait.Restore();
}
