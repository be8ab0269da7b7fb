// A user list for the manager tests that are not about users: it holds nobody, answers the
// calls the manager makes at start-up and shut-down in either mode, and writes back the "Users"
// stream it loaded unchanged (the empty one when it loaded none), so a test's data set keeps
// whatever bytes it was given.
#pragma once

#include <string_view>

#include "idl/zar_ac_user_list.h"
#include "platform/com/com_object.h"
#include "tests/support/kept_stream_bytes.h"

namespace manager_test {

class UserListDouble : public ComObject<UserListDouble, IZARACUserList_Priv2,
                                        Also<IZARACUserList_Priv2, IZARACUserList_Priv>> {
 public:
  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) override {
    return S_OK;
  }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT AddUser(IZARACUser_Priv*) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return S_OK; }
  HRESULT GetUserList(LONG, LONG* actual_size, IZARACUserObj**) override {
    if (actual_size == nullptr) return E_POINTER;
    *actual_size = 0;
    return S_OK;
  }
  HRESULT RemoveFromNavigator() override { return S_OK; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT LoadUsers(IStream* stream) override { return kept_.Load(stream); }
  HRESULT SaveUsers(IStream* stream) override {
    return kept_.Save(stream, std::string_view("\0\0\0\0", 4));
  }
  HRESULT CreateDefaultUsers() override { return S_OK; }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  HRESULT CanUseName(BSTR) override { return E_NOTIMPL; }
  HRESULT AddUserInternal(BSTR, BSTR, BSTR, BSTR, IUnknown** created) override {
    if (created != nullptr) *created = nullptr;
    return E_NOTIMPL;
  }

 private:
  KeptStreamBytes kept_;
};

}  // namespace manager_test
