/*
 * Looks a string up with FindStringResource and copies its UTF-8 text, either into a caller's
 * fixed buffer cut at a character boundary or whole into a std::string.
 */
#include "platform/resources/string_resources.h"

#include <cstring>

#include "platform/resources/resource_module.h"

int LoadString(HINSTANCE module, UINT id, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  buffer[0] = '\0';
  const StringResource* resource = FindStringResource(module, id);
  if (resource == nullptr || resource->text == nullptr) return 0;
  const size_t full = std::strlen(resource->text);
  // Example: text "abé" (61 62 C3 A9, full 4) and size 4 give length 3, which points at A9, a
  // continuation byte. The loop steps back to 2 (C3 is a lead byte), so "ab" is copied.
  size_t length = full < static_cast<size_t>(size) - 1 ? full : static_cast<size_t>(size) - 1;
  if (length < full) {
    // Never leave half a character: step back over continuation bytes to a lead byte.
    while (length > 0 && (static_cast<unsigned char>(resource->text[length]) & 0xC0) == 0x80) {
      --length;
    }
  }
  std::memcpy(buffer, resource->text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

bool LoadString(HINSTANCE module, UINT id, std::string* text) {
  text->clear();
  const StringResource* resource = FindStringResource(module, id);
  if (resource == nullptr || resource->text == nullptr) return false;
  text->assign(resource->text);
  return true;
}
