// Reads arbitrary bytes as a compound file, which reads every element. Whatever tree it takes
// must write out at either sector size and read back as the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/storage/compound_file.h"
#include "platform/system/trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // libgsf's complaints about damaged input are expected here, not worth printing.
  static const TraceSink quiet = SetTraceSink([](std::string_view) {});
  (void)quiet;
  const std::vector<uint8_t> bytes(data, data + size);
  std::shared_ptr<CompoundElement> tree;
  uint32_t sector_size = 0;
  if (FAILED(ReadCompoundFile(bytes, &tree, &sector_size))) return 0;
  if (sector_size != kCompoundSectorSmall && sector_size != kCompoundSectorLarge) std::abort();
  for (uint32_t written_size : {kCompoundSectorSmall, kCompoundSectorLarge}) {
    std::vector<uint8_t> written;
    if (FAILED(WriteCompoundFile(*tree, written_size, &written))) std::abort();
    std::shared_ptr<CompoundElement> again;
    uint32_t again_size = 0;
    if (FAILED(ReadCompoundFile(written, &again, &again_size))) std::abort();
    if (again_size != written_size || !SameCompoundTree(*tree, *again)) std::abort();
  }
  return 0;
}
