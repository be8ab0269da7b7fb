// The strict GUID parser on arbitrary text: what it accepts is exactly what formatting gives
// back after upper-casing, and the 16-byte form round-trips.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/com/guid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<GUID> guid = ParseGuid(text);
  if (!guid) return 0;
  std::string upper = text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (FormatGuid(*guid) != upper) std::abort();
  uint8_t bytes[kGuidByteLength];
  GuidToBytes(*guid, bytes);
  if (!(GuidFromBytes(bytes) == *guid)) std::abort();
  return 0;
}
