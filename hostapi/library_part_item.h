// Where the library storage keeps a library part: the item both the host and the extension name
// from the part's library GUID, so that the extension can ask for the item's check-out state.
#pragma once

#include <string>

#include "platform/com/guid.h"

inline constexpr char16_t kLibraryPartFolder[] = u"Kelvane";

// The GUID's 32 hex digits without its last two, then ".stg": for
// {12345678-9ABC-DEF0-1234-56789ABCDEF0} "123456789ABCDEF0123456789ABCDE.stg".
inline std::u16string LibraryPartItemName(REFGUID library) {
  std::u16string digits;
  for (char16_t c : FormatGuidWide(library)) {
    if (c != u'{' && c != u'}' && c != u'-') digits.push_back(c);
  }
  digits.resize(30);
  return digits + u".stg";
}
