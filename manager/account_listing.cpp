#include "manager/account_listing.h"

#include "module/busy_indicator.h"
#include "platform/automation/bstr.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"

namespace {

void AddNames(const VARIANT& page, const std::function<void(std::u16string_view)>& add) {
  if (page.vt != (VT_ARRAY | VT_BSTR) || page.parray == nullptr) return;
  LONG lower = 0;
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(page.parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(page.parray, 1, &upper))) {
    return;
  }
  for (LONG index = lower; index <= upper; ++index) {
    BSTR name = nullptr;
    if (FAILED(SafeArrayGetElement(page.parray, &index, &name))) continue;
    add(std::u16string_view(name != nullptr ? name : u"", SysStringLen(name)));
    SysFreeString(name);
  }
}

}  // namespace

HRESULT ListAccounts(INTAuthentication* accounts, BSTR source,
                     const std::function<void(std::u16string_view name)>& add) {
  if (accounts == nullptr) return E_POINTER;
  HostBusyIndicator busy;
  LONG cookie = 0;
  for (;;) {
    const LONG asked = cookie;
    LONG more = 0;
    Variant page;
    const HRESULT hr = accounts->EnumAccounts(source, &cookie, &more, page.Get());
    if (hr != S_OK) return hr;
    AddNames(*page.Get(), add);
    // A service whose cookie stands still would hand out the same page for ever.
    if (more == 0 || cookie == asked) return hr;
  }
}
