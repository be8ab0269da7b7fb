// Loads arbitrary bytes into the environment manager's permission set. Besides no crash and no
// leak: a load never reads past the stream, a failed load leaves the set unloaded, and a set that
// loaded saves the current layout, which loads back to the same rights and name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "permissions/perms_lm_manager.h"
#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<uint8_t> Saved(PermsLMManager* set) {
  ComPtr<IStream> out;
  Check(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
  Check(set->Save(out.Get(), TRUE) == S_OK);
  std::vector<uint8_t> bytes;
  Check(GetMemoryStreamBytes(out.Get(), &bytes) == S_OK);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const long objects = ThisModule().objects.load();
  {
    ComPtr<IStream> stream;
    Check(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
    ComPtr<PermsLMManager> set;
    Check(PermsLMManager::CreateObject(&set) == S_OK);
    const HRESULT loaded = set->Load(stream.Get());
    ULARGE_INTEGER position{};
    Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position)));
    Check(position.QuadPart <= size);
    Check(set->IsLoaded() == (SUCCEEDED(loaded) ? S_OK : S_FALSE));
    if (SUCCEEDED(loaded)) {
      // What was loaded saves in the current layout, and reads back to the same bytes.
      std::vector<uint8_t> saved = Saved(set.Get());
      Check(saved.size() >= 4 + 4 + 40);
      ComPtr<IStream> again;
      Check(CreateMemoryStream(saved.data(), saved.size(), again.GetAddressOf()) == S_OK);
      ComPtr<PermsLMManager> copy;
      Check(PermsLMManager::CreateObject(&copy) == S_OK);
      Check(copy->Reset(ertDeleted) == S_OK);
      Check(copy->Load(again.Get()) == S_OK);
      Check(Saved(copy.Get()) == saved);
    }
  }
  Check(ThisModule().objects.load() == objects);
  return 0;
}
