// Reads arbitrary bytes as a registry file. Whatever the reader takes must write out as text
// that reads back to the same registry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/registry_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RegistryTree tree;
  RegistryParseError error;
  if (!ParseRegistryText(text, &tree, &error)) {
    if (error.line == 0 || error.message.empty()) std::abort();
    return 0;
  }
  const std::string written = FormatRegistryText(tree);
  RegistryTree again;
  if (!ParseRegistryText(written, &again, &error)) std::abort();
  if (FormatRegistryText(again) != written) std::abort();
  return 0;
}
