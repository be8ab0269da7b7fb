// The strict GUID parser on arbitrary text, as bytes and as UTF-16 units (the form class ids
// arrive in from a BSTR or CLSIDFromString): what it accepts is exactly what formatting gives
// back after upper-casing, both forms agree, and the 16-byte form round-trips.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace {

template <typename CharT>
std::basic_string<CharT> Upper(std::basic_string_view<CharT> text) {
  std::basic_string<CharT> upper(text);
  for (CharT& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<CharT>(c - 'a' + 'A');
  }
  return upper;
}

void CheckNarrow(std::string_view text) {
  const std::optional<GUID> guid = ParseGuid(text);
  if (!guid) return;
  if (FormatGuid(*guid) != Upper(text)) std::abort();
  uint8_t bytes[kGuidByteLength];
  GuidToBytes(*guid, bytes);
  if (!(GuidFromBytes(bytes) == *guid)) std::abort();
}

// The parse of GdxLocal::GetSettingsObject (a counted BSTR, so zero units count) and of
// CLSIDFromString (a zero-terminated text).
void CheckWide(std::u16string_view text) {
  const std::optional<GUID> guid = ParseGuid(text);
  // Every accepted unit is ASCII, so a text that parses has the same meaning as bytes.
  std::string narrow;
  bool ascii = true;
  for (char16_t unit : text) {
    ascii = ascii && unit < 0x80;
    narrow.push_back(static_cast<char>(unit));
  }
  if (!ascii && guid) std::abort();
  if (ascii && ParseGuid(narrow) != guid) std::abort();
  if (guid && FormatGuidWide(*guid) != Upper(text)) std::abort();

  const std::u16string terminated(text);
  const std::u16string_view up_to_zero(terminated.c_str());
  const std::optional<GUID> expected = ParseGuid(up_to_zero);
  const GUID untouched = {0x5a5a5a5a, 0x5a5a, 0x5a5a, {1, 2, 3, 4, 5, 6, 7, 8}};
  GUID clsid = untouched;
  const HRESULT hr = CLSIDFromString(terminated.c_str(), &clsid);
  if (expected) {
    if (hr != S_OK || !(clsid == *expected)) std::abort();
    char16_t buffer[kGuidTextLength + 1];
    if (StringFromGUID2(clsid, buffer, static_cast<int>(std::size(buffer))) !=
        static_cast<int>(kGuidTextLength + 1)) {
      std::abort();
    }
    GUID again{};
    if (IIDFromString(buffer, &again) != S_OK || !(again == clsid)) std::abort();
  } else if (hr != CO_E_CLASSSTRING || !(clsid == untouched)) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckNarrow(std::string_view(reinterpret_cast<const char*>(data), size));
  std::u16string wide(size / 2, u'\0');
  std::memcpy(wide.data(), data, wide.size() * sizeof(char16_t));
  CheckWide(wide);
  return 0;
}
