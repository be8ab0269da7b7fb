/*
 * Answers the group list interface as a list with no groups. Queries report zero entries or a null
 * result, notifications and navigator calls succeed without effect, and calls that would create
 * groups return E_NOTIMPL. The only state is kept_: LoadGroups fills it and SaveGroups writes from
 * it, passing kEmptyGroups as the empty form.
 */
#include "manager/group_list_stand_in.h"

#include <string_view>

namespace {

// The empty form: the group count 0 and no record.
constexpr std::string_view kEmptyGroups("\0\0\0\0", 4);

}  // namespace

HRESULT GroupListStandIn::Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) {
  return S_OK;
}
HRESULT GroupListStandIn::Shutdown() { return S_OK; }
HRESULT GroupListStandIn::AddGroup(IZARACGroup_Priv*) { return E_NOTIMPL; }
HRESULT GroupListStandIn::AddToNavigator(LONG, LONG, LONG) { return S_OK; }

// Only actual_size is written, and it is set to 0. The groups array is left untouched, so a caller
// reading the count takes over no entries.
HRESULT GroupListStandIn::GetGroupList(LONG, LONG* actual_size, IZARACGroupObj**) {
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  return S_OK;
}

HRESULT GroupListStandIn::UserAddedToGroup(GUID*, GUID*) { return S_OK; }
HRESULT GroupListStandIn::UserRemovedFromGroup(GUID*, GUID*) { return S_OK; }

HRESULT GroupListStandIn::GetPerms(BSTR, GUID*, IUnknown** perms) {
  if (perms != nullptr) *perms = nullptr;
  return E_NOINTERFACE;
}

// Same pattern as GetGroupList: a null actual_size gives E_POINTER; otherwise the count is 0 and
// the array is left alone.
HRESULT GroupListStandIn::GetPermsList(BSTR, GUID*, LONG, LONG* actual_size, IUnknown**) {
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  return S_OK;
}

HRESULT GroupListStandIn::GetPermsFromGroups(BSTR, LONG, IZARACGroupObj**, GUID*,
                                             IUnknown** perms) {
  if (perms != nullptr) *perms = nullptr;
  return E_NOINTERFACE;
}

HRESULT GroupListStandIn::LoadGroups(IStream* stream) { return kept_.Load(stream); }
HRESULT GroupListStandIn::SaveGroups(IStream* stream) { return kept_.Save(stream, kEmptyGroups); }

HRESULT GroupListStandIn::RemoveFromNavigator() { return S_OK; }
HRESULT GroupListStandIn::CreateDefaultGroups() { return E_NOTIMPL; }
HRESULT GroupListStandIn::RefreshNodes(LONG) { return S_OK; }

// S_FALSE is a success code, so a caller that only tests FAILED must still check *found, which is
// null.
HRESULT GroupListStandIn::GetGroupPriv(BSTR, IZARACGroup_Priv** found) {
  if (found != nullptr) *found = nullptr;
  return S_FALSE;
}

HRESULT GroupListStandIn::AddGroupInternal(BSTR, IUnknown** created) {
  if (created != nullptr) *created = nullptr;
  return E_NOTIMPL;
}

HRESULT GroupListStandIn::GetPermsForGroup(BSTR, GUID*, IUnknown** perms) {
  if (perms != nullptr) *perms = nullptr;
  return 0x80040227;
}
