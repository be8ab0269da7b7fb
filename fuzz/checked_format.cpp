// Formats arbitrary resource texts, in UTF-8 and UTF-16, against a fixed set of arguments of
// every kind. Without arguments nothing but "%%" may change: every directive stays literal.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/checked_format.h"

namespace {

std::string WithoutArguments(std::string_view format) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    out.push_back(format[i]);
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') ++i;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view format(reinterpret_cast<const char*>(data), size);
  std::u16string wide(size / 2, u'\0');
  std::memcpy(wide.data(), data, wide.size() * sizeof(char16_t));
  const std::u16string lone = {0xD800, u'x'};

  (void)FormatResourceText(format, {-1, 42u, "text", lone, INT64_MIN, UINT64_MAX, "\xC3\xA4"});
  (void)FormatResourceText(wide, {"text", -7, lone, int16_t{-1}, 0});
  if (FormatResourceText(format, {}) != WithoutArguments(format)) std::abort();
  return 0;
}
