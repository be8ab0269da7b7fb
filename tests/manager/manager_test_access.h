// What the manager tests reach beyond the manager's interfaces: the data-set operations that only
// its own commands call, the host framework object that the module would otherwise give it, and
// the lists it owns.
#pragma once

#include "hostapi/host_framework.h"
#include "manager/gatrix_manager.h"

class ZARGatrixTestAccess {
 public:
  static HRESULT Load(ZARGatrix* manager) { return manager->LoadDataSet(); }
  static HRESULT Save(ZARGatrix* manager) { return manager->SaveDataSet(); }
  static void SetHostFramework(ZARGatrix* manager, IHostFramework* host_framework) {
    manager->host_framework_ = host_framework;
  }
  static IZARACGroupList_Priv* GroupList(ZARGatrix* manager) { return manager->group_list_.Get(); }
  static IZARACUserList_Priv* UserList(ZARGatrix* manager) { return manager->user_list_.Get(); }
  static IZARACWorkstationList* WorkstationList(ZARGatrix* manager) {
    return manager->workstation_list_.Get();
  }
  static HRESULT SetUserPassword(ZARGatrix* manager, BSTR user, BSTR password, bool show) {
    return manager->SetUserPassword(user, password, show);
  }
  static int FailedPasswords(ZARGatrix* manager, std::u16string_view user) {
    return manager->failed_passwords_.CountOf(user);
  }
};
