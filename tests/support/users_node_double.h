// The Users node below a group, for tests: membership comes from tables the test fills (group
// name -> member names for IsUserInList, group name -> records for GetUserList), asked through
// the owning group node each time, so that a renamed group keeps no members. Every other call
// is answered as a node without members would.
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
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_list_results.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/text/ascii_case.h"

class UsersNodeDouble
    : public ComObject<UsersNodeDouble, IZARACUserListShadow_Priv, IGdxExtPropNotify> {
 public:
  static inline std::map<std::u16string, std::vector<std::u16string>, std::less<>> members;
  // Group name -> the records GetUserList hands out (IsUserInList reads `members`).
  static inline std::map<std::u16string, std::vector<ComPtr<IZARACUserObj>>, std::less<>> records;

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
  // The members' records, handed out in order with the list queries' array contract.
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) override {
    if (actual_size == nullptr) return E_POINTER;
    *actual_size = 0;
    if (!group_) return S_OK;
    Bstr name;
    group_->GetName(name.Out());
    auto found = records.find(name.View());
    if (found == records.end()) return S_OK;
    *actual_size = static_cast<LONG>(found->second.size());
    if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
    for (size_t i = 0; i < found->second.size(); ++i) {
      users[i] = ComPtr<IZARACUserObj>(found->second[i]).Detach();
    }
    return S_OK;
  }
  HRESULT PropChanged(const GUID*, LONG) override { return S_OK; }
  HRESULT ObjectDeleted(const GUID*) override { return S_OK; }

 private:
  ComPtr<IZARACGroup_Priv> group_;
};
