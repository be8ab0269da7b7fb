// Arbitrary bytes read as the host's accounts file: the reader either refuses them or gives
// data that the writer turns back into the same accepted bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/account_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  AccountsData parsed;
  HRESULT hr = ParseAccountsFile(bytes, &parsed);
  if (FAILED(hr)) {
    if (hr != STG_E_DOCFILECORRUPT || !parsed.domains.empty()) std::abort();
    return 0;
  }
  // Accepted text has one spelling of every number, so writing it back gives the input again
  // unless numbers carried leading zeros; either way the written form must read back the same.
  const std::string written = FormatAccountsFile(parsed);
  AccountsData again;
  if (ParseAccountsFile(written, &again) != S_OK) std::abort();
  if (FormatAccountsFile(again) != written) std::abort();
  return 0;
}
