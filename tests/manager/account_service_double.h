// A Windows account service whose answers a test scripts: the computer and domain names, the
// pages each source hands out (with their results, more-flags and whether the cookie moves on)
// and the account check's answer. Every call is logged.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hostapi/nt_authentication.h"
#include "platform/automation/bstr.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"

namespace manager_test {

struct AccountPage {
  HRESULT result = S_OK;
  std::vector<std::string> names;
  LONG more = 0;
  bool cookie_moves = true;
};

// `names` in pages of `size`, each but the last saying there is more.
inline std::vector<AccountPage> PagesOf(const std::vector<std::string>& names, size_t size) {
  std::vector<AccountPage> pages;
  for (size_t first = 0; first < names.size() || pages.empty(); first += size) {
    AccountPage page;
    for (size_t i = first; i < names.size() && i < first + size; ++i) {
      page.names.push_back(names[i]);
    }
    page.more = first + size < names.size() ? 1 : 0;
    pages.push_back(std::move(page));
  }
  return pages;
}

// What the service answers and what it was asked.
struct AccountServiceScript {
  HRESULT local_result = S_OK;
  std::string local_name = "WS01";
  HRESULT domain_result = S_OK;
  std::string domain = "PLANT";
  std::string server = "DC01";
  std::map<std::string, std::vector<AccountPage>> pages;  // by source
  // The page each source hands out next, whatever the cookie says; back to the first once a
  // listing ends.
  std::map<std::string, size_t> next_page;
  HRESULT check_result = S_OK;
  std::vector<std::string> calls;
  int made = 0;
};

class AccountServiceDouble : public ComObject<AccountServiceDouble, INTAuthentication> {
 public:
  static inline AccountServiceScript script;

  AccountServiceDouble() { ++script.made; }

  HRESULT GetLocalName(BSTR* name) override {
    script.calls.push_back("GetLocalName");
    if (FAILED(script.local_result)) return script.local_result;
    *name = BstrFromUtf8(script.local_name).Detach();
    return script.local_result;
  }
  HRESULT GetDomainInfo(BSTR* domain, BSTR* server) override {
    script.calls.push_back("GetDomainInfo");
    if (FAILED(script.domain_result)) return script.domain_result;
    *domain = BstrFromUtf8(script.domain).Detach();
    *server = BstrFromUtf8(script.server).Detach();
    return script.domain_result;
  }
  // Pages go out in their order; the cookie counts those whose cookie moves on.
  HRESULT EnumAccounts(BSTR source, LONG* cookie, LONG* more, VARIANT* names) override {
    const std::string from = Utf8FromBstr(source);
    script.calls.push_back("EnumAccounts " + from + " " + std::to_string(*cookie));
    const std::vector<AccountPage>& pages = script.pages[from];
    size_t& next = script.next_page[from];
    if (next >= pages.size()) {
      next = 0;
      return E_INVALIDARG;
    }
    const AccountPage& page = pages[next++];
    if (page.result != S_OK || page.more == 0) next = 0;
    if (page.result != S_OK) return page.result;
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(page.names.size()));
    for (size_t i = 0; i < page.names.size(); ++i) {
      Bstr name = BstrFromUtf8(page.names[i]);
      const LONG index = static_cast<LONG>(i);
      SafeArrayPutElement(array, &index, name.Get());
    }
    names->vt = VT_ARRAY | VT_BSTR;
    names->parray = array;
    *more = page.more;
    if (page.cookie_moves) ++*cookie;
    return S_OK;
  }
  HRESULT CheckAccount(BSTR authority, BSTR login) override {
    script.calls.push_back("CheckAccount " + Utf8FromBstr(authority) + " " + Utf8FromBstr(login));
    return script.check_result;
  }
  HRESULT ValidateUser(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT GetLastError(BSTR* text) override {
    *text = nullptr;
    return S_OK;
  }
};

}  // namespace manager_test
