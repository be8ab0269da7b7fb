// UTF-8 <-> UTF-16 in two forms. Strict conversion refuses ill-formed input (to validate what
// comes from outside); total conversion replaces each ill-formed sequence or lone surrogate with
// U+FFFD (for comparisons and messages). Neither ever writes converted text back into a field
// that holds UTF-16 units.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/bstr.h"

std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Total conversions to and from a BSTR (a null BSTR is the empty text).
Bstr BstrFromUtf8(std::string_view text);
std::string Utf8FromBstr(BSTR text);
