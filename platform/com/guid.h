// GUIDs: the in-memory form, the braced text form and the 16-byte stored form (first three
// fields little-endian, as records on disk and in streams hold them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/types.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
constexpr bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
constexpr bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
constexpr bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

inline constexpr size_t kGuidTextLength = 38;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
inline constexpr size_t kGuidByteLength = 16;

// Strict parse of the braced form: exactly 38 characters, hex digits of either case.
std::optional<GUID> ParseGuid(std::string_view text);
std::optional<GUID> ParseGuid(std::u16string_view text);
// Braced, upper-case hex.
std::string FormatGuid(REFGUID guid);
std::u16string FormatGuidWide(REFGUID guid);

void GuidToBytes(REFGUID guid, uint8_t out[kGuidByteLength]);
GUID GuidFromBytes(const uint8_t in[kGuidByteLength]);

// The COM names of the text conversions. StringFromGUID2 answers the characters written,
// terminator included, or 0 when the buffer is too small.
HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);

template <>
struct std::hash<GUID> {
  size_t operator()(const GUID& g) const noexcept;
};
