#include "manager/account_listing.h"

#include <string>
#include <utility>
#include <vector>

#include "module/busy_indicator.h"
#include "platform/automation/bstr.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"

namespace {

// A service that never says it is done is stopped after this many pages.
constexpr int kMostAccountPages = 10000;

std::vector<std::u16string> NamesOf(const VARIANT& page) {
  std::vector<std::u16string> names;
  if (page.vt != (VT_ARRAY | VT_BSTR) || page.parray == nullptr) return names;
  LONG lower = 0;
  LONG upper = -1;
  if (FAILED(SafeArrayGetLBound(page.parray, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(page.parray, 1, &upper))) {
    return names;
  }
  for (LONG index = lower; index <= upper; ++index) {
    BSTR name = nullptr;
    if (FAILED(SafeArrayGetElement(page.parray, &index, &name))) continue;
    names.emplace_back(name != nullptr ? name : u"", SysStringLen(name));
    SysFreeString(name);
  }
  return names;
}

}  // namespace

HRESULT ListAccounts(INTAuthentication* accounts, BSTR source,
                     const std::function<void(std::u16string_view name)>& add) {
  if (accounts == nullptr) return E_POINTER;
  HostBusyIndicator busy;
  LONG cookie = 0;
  std::vector<std::u16string> previous;
  // A service may hand out every page under one cookie, so only a page that repeats the one
  // before, or no end after many pages, shows a service that runs away.
  for (int call = 0; call < kMostAccountPages; ++call) {
    LONG more = 0;
    Variant page;
    const HRESULT hr = accounts->EnumAccounts(source, &cookie, &more, page.Get());
    if (hr != S_OK) return hr;
    std::vector<std::u16string> names = NamesOf(*page.Get());
    if (call > 0 && names == previous) return hr;
    for (const std::u16string& name : names) add(name);
    if (more == 0) return hr;
    previous = std::move(names);
  }
  return S_OK;
}
