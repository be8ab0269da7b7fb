/*
 * Tests a name against the built-in and reserved user and group names, which are loaded from the
 * resource strings on each call, and against the fixed special administrator name. User names
 * compare ignoring ASCII case, group names byte for byte. The BSTR overloads convert to UTF-8 and
 * call the string_view versions.
 */
#include "module/name_tests.h"

#include <string>

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "platform/text/ascii_case.h"

namespace {

bool IsUserString(std::string_view name, int id) {
  return EqualsIgnoringAsciiCase(name, LoadResourceString(id));
}

bool IsGroupString(std::string_view name, int id) { return name == LoadResourceString(id); }

}  // namespace

bool IsAdministratorName(std::string_view name) {
  // Compared with the constant, not a resource string, so the test does not change with the loaded
  // language.
  return EqualsIgnoringAsciiCase(name, kSpecialAdministratorName);
}

bool IsAdminUserName(std::string_view name) { return IsUserString(name, IDS_ADMIN_USER_NAME); }

bool IsBuiltInUserName(std::string_view name) {
  // The reserved user name is not counted as built-in.
  return IsUserString(name, IDS_ADMIN_USER_NAME) || IsUserString(name, IDS_EVERYONE_USER_NAME);
}

bool IsReservedUserName(std::string_view name) {
  return IsUserString(name, IDS_RESERVED_USER_NAME);
}

bool IsAdminGroupName(std::string_view name) { return IsGroupString(name, IDS_ADMIN_GROUP_NAME); }

bool IsEveryoneGroupName(std::string_view name) {
  return IsGroupString(name, IDS_EVERYONE_GROUP_NAME);
}

bool IsBuiltInGroupName(std::string_view name) {
  return IsGroupString(name, IDS_ADMIN_GROUP_NAME) ||
         IsGroupString(name, IDS_EVERYONE_GROUP_NAME);
}

bool IsAdministratorName(BSTR name) { return IsAdministratorName(Utf8FromBstr(name)); }
bool IsAdminUserName(BSTR name) { return IsAdminUserName(Utf8FromBstr(name)); }
bool IsBuiltInUserName(BSTR name) { return IsBuiltInUserName(Utf8FromBstr(name)); }
bool IsReservedUserName(BSTR name) { return IsReservedUserName(Utf8FromBstr(name)); }
bool IsAdminGroupName(BSTR name) { return IsAdminGroupName(Utf8FromBstr(name)); }
bool IsEveryoneGroupName(BSTR name) { return IsEveryoneGroupName(Utf8FromBstr(name)); }
bool IsBuiltInGroupName(BSTR name) { return IsBuiltInGroupName(Utf8FromBstr(name)); }

bool IsNameText(std::string_view text) {
  for (char c : text) {
    // A UTF-8 byte of a non-ASCII character is either negative or above 'z' as a char, so it falls
    // in no range and the text fails.
    const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                         (c >= 'A' && c <= 'Z') || c == '_';
    if (!allowed) return false;
  }
  return true;
}
