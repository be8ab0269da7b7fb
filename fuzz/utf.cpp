// UTF-8 <-> UTF-16 on arbitrary input: whatever strict conversion accepts round-trips exactly
// and agrees with total conversion, and total conversion always gives well-formed text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/automation/utf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string total16 = Utf8ToUtf16(bytes);
  if (total16.size() > bytes.size() || !Utf16ToUtf8Strict(total16)) std::abort();
  if (const auto strict16 = Utf8ToUtf16Strict(bytes)) {
    if (*strict16 != total16 || Utf16ToUtf8Strict(*strict16) != std::string(bytes)) std::abort();
  }

  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  const std::string total8 = Utf16ToUtf8(units);
  if (!Utf8ToUtf16Strict(total8)) std::abort();
  if (const auto strict8 = Utf16ToUtf8Strict(units)) {
    if (*strict8 != total8 || Utf8ToUtf16Strict(*strict8) != units) std::abort();
  }
  return 0;
}
