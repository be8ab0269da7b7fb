/*
 * Builds the allow-everything set by creating each permission-type row's class in turn and keeping
 * the first object that answers the asked interface.
 */
#include "manager/all_rights_set.h"

#include "idl/zar_ac_perms_obj.h"
#include "module/create_in_process.h"
#include "permissions/perm_type_table.h"

HRESULT AllRightsPermissionSet(const GUID* perm_type, IUnknown** perms) {
  // The output is cleared before perm_type is checked, so a null type still leaves it null.
  if (perms == nullptr) return E_POINTER;
  *perms = nullptr;
  if (perm_type == nullptr) return E_POINTER;
  for (int row = 0; row < GetPermTypeCount(); ++row) {
    ComPtr<IZARACPermsObj> set;
    if (FAILED(CreateInProcess(GetPermTypeEntry(row).clsid, &set)) || !set) continue;
    ComPtr<IUnknown> answered;
    if (FAILED(set->QueryInterface(*perm_type, answered.ReleaseAndGetVoidAddress())) ||
        !answered) {
      continue;
    }
    set->Reset(ertAdmin);
    *perms = answered.Detach();
    return S_OK;
  }
  return E_NOINTERFACE;
}
