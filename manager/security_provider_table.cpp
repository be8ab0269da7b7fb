/*
 * Maps security providers between a stored index, an internal name and a display name through one
 * fixed table. Index lookups replace an invalid index with row 0 but report it. Name lookups
 * compare ignoring ASCII case and fall back to index 0. The two conversions pair a find with the
 * opposite getter, so they write a name whether or not the find succeeded.
 */
#include "manager/security_provider_table.h"

#include <cstdint>
#include <iterator>

#include "module/resource_strings.h"
#include "resources/ids.h"
#include "platform/text/ascii_case.h"

namespace {

struct SecurityProvider {
  std::string_view internal_name;
  uint32_t display_name_id;
};

// Index order is the stored provider index: never reorder.
constexpr SecurityProvider kSecurityProviderTable[] = {
    {"", IDS_PROVIDER_OWN_USERS},
    {"NTLM", IDS_PROVIDER_WINDOWS},
};
constexpr int kSecurityProviderCount = static_cast<int>(std::size(kSecurityProviderTable));

// Every caller passes an index that is already within the table.
std::string DisplayName(int index) {
  return LoadResourceString(static_cast<int>(kSecurityProviderTable[index].display_name_id));
}

}  // namespace

bool IsValidSecurityProviderIndex(int index) {
  return index >= 0 && index < kSecurityProviderCount;
}

bool GetSecurityProviderDisplayName(int index, std::string* name) {
  const bool valid = IsValidSecurityProviderIndex(index);
  *name = DisplayName(valid ? index : 0);
  return valid;
}

bool GetSecurityProviderInternalName(int index, std::string* name) {
  const bool valid = IsValidSecurityProviderIndex(index);
  *name = kSecurityProviderTable[valid ? index : 0].internal_name;
  return valid;
}

bool FindSecurityProvider(std::string_view internal_name, int* index) {
  for (int i = 0; i < kSecurityProviderCount; ++i) {
    if (EqualsIgnoringAsciiCase(internal_name, kSecurityProviderTable[i].internal_name)) {
      *index = i;
      return true;
    }
  }
  *index = 0;
  return false;
}

bool FindSecurityProviderByDisplayName(std::string_view display_name, int* index) {
  for (int i = 0; i < kSecurityProviderCount; ++i) {
    // The display name is loaded again for each comparison, so the match follows whichever
    // language library is loaded.
    if (EqualsIgnoringAsciiCase(display_name, DisplayName(i))) {
      *index = i;
      return true;
    }
  }
  *index = 0;
  return false;
}

bool SecurityProviderDisplayFromInternal(std::string_view internal_name,
                                         std::string* display_name) {
  int index = 0;
  const bool found = FindSecurityProvider(internal_name, &index);
  // The index is 0 when nothing was found, so an unknown internal name yields row 0's display name
  // together with false.
  GetSecurityProviderDisplayName(index, display_name);
  return found;
}

bool SecurityProviderInternalFromDisplay(std::string_view display_name,
                                         std::string* internal_name) {
  int index = 0;
  const bool found = FindSecurityProviderByDisplayName(display_name, &index);
  GetSecurityProviderInternalName(index, internal_name);
  return found;
}
