/*
 * Answers each Users-node call as a node with no members would: most methods succeed and do
 * nothing, IsUserInList reports S_FALSE for any user, and GetUserList reports a size of zero.
 */
#include "users_groups/user_list_shadow_stand_in.h"

HRESULT UserListShadowStandIn::Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) {
  return S_OK;
}

HRESULT UserListShadowStandIn::Shutdown() { return S_OK; }

HRESULT UserListShadowStandIn::AddUserShadow(IZARACUserShadow_Priv*) { return S_OK; }

HRESULT UserListShadowStandIn::AddToNavigator(LONG, LONG, LONG) { return S_OK; }

HRESULT UserListShadowStandIn::RemoveFromNavigator() { return S_OK; }

HRESULT UserListShadowStandIn::UserAddedToGroup(GUID*, GUID*) { return S_OK; }

HRESULT UserListShadowStandIn::UserRemovedFromGroup(GUID*, GUID*) { return S_OK; }

// S_FALSE is a success code, so callers read "not a member" rather than a failure.
HRESULT UserListShadowStandIn::IsUserInList(BSTR) { return S_FALSE; }

HRESULT UserListShadowStandIn::RefreshNodes(LONG) { return S_OK; }

// Nothing is written into the array, whatever its size.
HRESULT UserListShadowStandIn::GetUserList(LONG, LONG* actual_size, IZARACUserObj**) {
  // Only the size pointer is checked, because it is the only argument written.
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  return S_OK;
}

HRESULT UserListShadowStandIn::PropChanged(const GUID*, LONG) { return S_OK; }

HRESULT UserListShadowStandIn::ObjectDeleted(const GUID*) { return S_OK; }
