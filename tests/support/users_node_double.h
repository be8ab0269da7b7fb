// The Users node below a group, for tests: membership comes from a table the test fills (group
// name -> member names), asked through the owning group node each time, so that a renamed group
// keeps no members. Every other call is answered as a node without members would.
//
//   ExtensionClasses classes;
//   classes.Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
//   UsersNodeDouble::members[u"Operators"] = {u"alice"};
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hostapi/gdx_extensions.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_user_list_shadow.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/text/ascii_case.h"

class UsersNodeDouble
    : public ComObject<UsersNodeDouble, IZARACUserListShadow_Priv, IGdxExtPropNotify> {
 public:
  static inline std::map<std::u16string, std::vector<std::u16string>, std::less<>> members;

  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown* parent) override {
    if (parent != nullptr) ComQuery(parent, &group_);
    return S_OK;
  }
  HRESULT Shutdown() override {
    group_ = nullptr;
    return S_OK;
  }
  HRESULT AddUserShadow(IZARACUserShadow_Priv*) override { return S_OK; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return S_OK; }
  HRESULT RemoveFromNavigator() override { return S_OK; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT IsUserInList(BSTR user) override {
    if (!group_ || SysStringLen(user) == 0) return S_FALSE;
    Bstr name;
    group_->GetName(name.Out());
    auto found = members.find(name.View());
    if (found == members.end()) return S_FALSE;
    for (const std::u16string& member : found->second) {
      if (EqualsIgnoringAsciiCase(member, std::u16string_view(user, SysStringLen(user)))) {
        return S_OK;
      }
    }
    return S_FALSE;
  }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  HRESULT GetUserList(LONG, LONG* actual_size, IZARACUserObj**) override {
    if (actual_size != nullptr) *actual_size = 0;
    return S_OK;
  }
  HRESULT PropChanged(const GUID*, LONG) override { return S_OK; }
  HRESULT ObjectDeleted(const GUID*) override { return S_OK; }

 private:
  ComPtr<IZARACGroup_Priv> group_;
};
