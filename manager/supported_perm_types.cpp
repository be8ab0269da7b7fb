#include "manager/supported_perm_types.h"

#include <vector>

#include "permissions/perm_type_table.h"
#include "platform/automation/bstr.h"
#include "platform/automation/safearray.h"
#include "platform/com/guid.h"
#include "platform/com/runtime.h"
#include "platform/com/task_memory.h"

namespace {

// A class counts as registered when the registry names a ProgID for it, as a host's
// registration writes one for every class it can create.
bool IsClassRegistered(REFCLSID clsid) {
  LPOLESTR prog_id = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &prog_id))) return false;
  CoTaskMemFree(prog_id);
  return true;
}

}  // namespace

HRESULT ListSupportedPermTypes(VARIANT* perms) {
  if (perms == nullptr) return E_POINTER;
  perms->vt = VT_EMPTY;
  std::vector<const IID*> supported;
  for (int row = 0; row < GetPermTypeCount(); ++row) {
    const PermTypeEntry& entry = GetPermTypeEntry(row);
    if (IsClassRegistered(entry.clsid)) supported.push_back(&entry.iid);
  }
  SAFEARRAY* array =
      SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(supported.size()));
  if (array == nullptr) return E_FAIL;
  for (size_t i = 0; i < supported.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    Bstr text(FormatGuidWide(*supported[i]));
    if (HRESULT hr = SafeArrayPutElement(array, &index, text.Get()); FAILED(hr)) {
      SafeArrayDestroy(array);
      return hr;
    }
  }
  perms->vt = VT_ARRAY | VT_BSTR;
  perms->parray = array;
  return S_OK;
}
