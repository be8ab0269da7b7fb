/*
 * Implements the user list interfaces without holding any user. Start-up, shut-down, navigator and
 * group calls succeed and do nothing, calls that would add, create or check a user answer
 * E_NOTIMPL, and the list query reports no entries. LoadUsers hands the stream to kept_, and
 * SaveUsers gives kept_ the stream together with kEmptyUsers.
 */
#include "manager/user_list_stand_in.h"

#include <string_view>

namespace {

// The empty form: the user count 0 and no record.
constexpr std::string_view kEmptyUsers("\0\0\0\0", 4);

}  // namespace

HRESULT UserListStandIn::Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) {
  return S_OK;
}
HRESULT UserListStandIn::Shutdown() { return S_OK; }
HRESULT UserListStandIn::AddUser(IZARACUser_Priv*) { return E_NOTIMPL; }
HRESULT UserListStandIn::AddToNavigator(LONG, LONG, LONG) { return S_OK; }

// Only actual_size is written, always as 0. The output array is never touched, so the caller gets
// an empty list whatever max_size asks for.
HRESULT UserListStandIn::GetUserList(LONG, LONG* actual_size, IZARACUserObj**) {
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  return S_OK;
}

HRESULT UserListStandIn::RemoveFromNavigator() { return S_OK; }
HRESULT UserListStandIn::UserAddedToGroup(GUID*, GUID*) { return S_OK; }
HRESULT UserListStandIn::UserRemovedFromGroup(GUID*, GUID*) { return S_OK; }
HRESULT UserListStandIn::LoadUsers(IStream* stream) { return kept_.Load(stream); }
HRESULT UserListStandIn::SaveUsers(IStream* stream) { return kept_.Save(stream, kEmptyUsers); }

HRESULT UserListStandIn::CreateDefaultUsers() { return E_NOTIMPL; }
HRESULT UserListStandIn::RefreshNodes(LONG) { return S_OK; }
HRESULT UserListStandIn::CanUseName(BSTR) { return E_NOTIMPL; }

HRESULT UserListStandIn::AddUserInternal(BSTR, BSTR, BSTR, BSTR, IUnknown** created) {
  // The out-pointer is cleared before the failure is returned, so a caller never finds an unset
  // pointer in it.
  if (created != nullptr) *created = nullptr;
  return E_NOTIMPL;
}
