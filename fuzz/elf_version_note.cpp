// Fuzzes the reader of the version note over arbitrary bytes taken as an ELF file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/modules/elf_version_note.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryByteSource source(data, size);
  std::string text;
  std::string value;
  if (ReadElfVersionNote(source, &text)) FindVersionValue(text, "FileVersion", &value);
  return 0;
}
