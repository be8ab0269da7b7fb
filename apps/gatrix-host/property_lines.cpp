/*
 * Converts property values between VARIANTs and the text fields the host's commands print and
 * read. PropertyValueField renders a scalar VARIANT as one field, using RealText and DateText for
 * reals and dates and EscapeField for texts, and the two print functions write NAME, a tab and
 * that field to stdout. ParsePropertyValue goes the other way for a put and handles fewer types
 * than the printer. For booleans, dates and the integer types it parses, the printed form is one
 * it accepts. ParseInteger and ParseDate insist that the whole text is consumed.
 */
#include "apps/gatrix-host/property_lines.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

#include "apps/gatrix-host/record_text.h"
#include "platform/automation/date.h"
#include "platform/automation/utf.h"

namespace {

std::string DateText(DATE date) {
  // A DATE the conversion rejects prints as an empty field, like a missing value; milliseconds are
  // never printed.
  SYSTEMTIME time = {};
  if (!VariantTimeToSystemTime(date, &time)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond);
  return text;
}

std::string RealText(double value) {
  // Plain to_chars gives the shortest text that reads back as the same double, e.g. 0.1 gives
  // "0.1" and 1e20 gives "1e+20"; a conversion error gives an empty field.
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

bool ParseDate(const std::string& text, DATE* date) {
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int used = 0;
  // %n is not counted in sscanf's answer, so 6 means every field was read; `used` must reach the
  // end, and the text must be 19 characters, the length of the printed form. Whether the fields
  // form a real date is left to SystemTimeToVariantTime, whose zero answer becomes false.
  if (std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%n", &year, &month, &day, &hour, &minute,
                  &second, &used) != 6 ||
      static_cast<size_t>(used) != text.size() || text.size() != 19) {
    return false;
  }
  SYSTEMTIME time = {};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  return SystemTimeToVariantTime(&time, date) != 0;
}

// A whole number within [low, high], written in decimal with an optional sign.
bool ParseInteger(const std::string& text, int64_t low, int64_t high, int64_t* value) {
  const char* begin = text.data();
  // from_chars takes a leading minus but not a plus, so one plus sign is stepped over here.
  if (!text.empty() && text[0] == '+') ++begin;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), *value);
  // The end check rejects trailing text such as "12abc", and from_chars reports an int64 overflow
  // as an error; e.g. "300" with the range [0, 255] answers false.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() &&
         *value >= low && *value <= high;
}

}  // namespace

std::string PropertyValueField(const VARIANT& value) {
  switch (value.vt) {
    // Any nonzero boolVal prints -1, VARIANT_TRUE's value, which ParsePropertyValue reads back.
    case VT_BOOL: return value.boolVal != 0 ? "-1" : "0";
    case VT_I1: return std::to_string(static_cast<int>(value.cVal));
    case VT_UI1: return std::to_string(value.bVal);
    case VT_I2: return std::to_string(value.iVal);
    case VT_UI2: return std::to_string(value.uiVal);
    case VT_I4: return std::to_string(value.lVal);
    case VT_UI4: return std::to_string(value.ulVal);
    case VT_INT: return std::to_string(value.intVal);
    case VT_UINT: return std::to_string(value.uintVal);
    case VT_I8: return std::to_string(value.llVal);
    case VT_UI8: return std::to_string(value.ullVal);
    case VT_R4: return RealText(value.fltVal);
    case VT_R8: return RealText(value.dblVal);
    case VT_DATE: return DateText(value.date);
    case VT_BSTR:
      // The length comes from SysStringLen, so embedded nulls are kept; a null BSTR gives an empty
      // field.
      return EscapeField(std::u16string_view(value.bstrVal ? value.bstrVal : u"",
                                             SysStringLen(value.bstrVal)));
    default: return {};
  }
}

void PrintPropertyLines(const std::vector<PropertyInspector::Property>& rows) {
  for (const PropertyInspector::Property& row : rows) {
    // PrintPropertyLine expects an escaped name, so the type name is escaped here first.
    PrintPropertyLine(EscapeField(row.type_name), row);
  }
}

void PrintPropertyLine(const std::string& name, const PropertyInspector::Property& row) {
  // The row's value is only read when has_value is set.
  const std::string value = row.has_value ? PropertyValueField(*row.value.Get()) : std::string();
  std::printf("%s\t%s\n", name.c_str(), value.c_str());
}

bool ParsePropertyValue(const std::string& text, VARTYPE type, Variant* value) {
  VARIANT* v = value->Get();
  // VariantClear frees any earlier content and leaves VT_EMPTY; because vt is set only at the end,
  // every false answer leaves the variant VT_EMPTY.
  VariantClear(v);
  int64_t number = 0;
  switch (type) {
    case VT_BOOL:
      // Besides the printed -1 and 0, "1", "true" and "false" are taken.
      if (text == "-1" || text == "1" || text == "true") {
        v->boolVal = VARIANT_TRUE;
      } else if (text == "0" || text == "false") {
        v->boolVal = VARIANT_FALSE;
      } else {
        return false;
      }
      break;
    case VT_I2:
      if (!ParseInteger(text, std::numeric_limits<SHORT>::min(),
                        std::numeric_limits<SHORT>::max(), &number)) {
        return false;
      }
      v->iVal = static_cast<SHORT>(number);
      break;
    case VT_UI1:
      if (!ParseInteger(text, 0, 255, &number)) return false;
      v->bVal = static_cast<BYTE>(number);
      break;
    case VT_I4:
    case VT_INT:
      if (!ParseInteger(text, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(),
                        &number)) {
        return false;
      }
      v->lVal = static_cast<LONG>(number);
      break;
    case VT_UI4:
    case VT_UINT:
      // A low bound of 0 rejects negative text such as "-1".
      if (!ParseInteger(text, 0, std::numeric_limits<ULONG>::max(), &number)) return false;
      v->ulVal = static_cast<ULONG>(number);
      break;
    case VT_DATE:
      if (!ParseDate(text, &v->date)) return false;
      break;
    case VT_BSTR: {
      // Ill-formed UTF-8 is refused here, not replaced as EscapeField does; the text is stored as
      // given, with no unescaping.
      const std::optional<std::u16string> units = Utf8ToUtf16Strict(text);
      if (!units) return false;
      // Detach hands the BSTR to the variant, and a later VariantClear frees it.
      v->bstrVal = Bstr(*units).Detach();
      break;
    }
    default: return false;
  }
  v->vt = type;
  return true;
}
