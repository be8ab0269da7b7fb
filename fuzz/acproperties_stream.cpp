// Loads arbitrary bytes as the "ACProperties" stream into a settings object with its real
// e-signature and approval-group objects, registered in this process as a host registers them.
// Besides no crash and no leak: what loaded saves a stream that loads again, and from there a
// save and a load give the same bytes (the first load may still fill texts the input lacked).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/extension_in_process.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix_properties.h"
#include "module/create_in_process.h"
#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"

namespace {

ComPtr<IPersistStream> NewSettings() {
  ComPtr<IZARGatrixProperties> settings;
  FuzzCheck(CreateInProcess(CLSID_ZARGatrixProperties, &settings) == S_OK);
  ComPtr<IPersistStream> persist;
  FuzzCheck(ComQuery(settings.Get(), &persist) == S_OK);
  return persist;
}

HRESULT Load(IPersistStream* settings, const uint8_t* data, size_t size) {
  ComPtr<IStream> stream;
  FuzzCheck(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
  return settings->Load(stream.Get());
}

std::vector<uint8_t> Saved(IPersistStream* settings) {
  ComPtr<IStream> out;
  FuzzCheck(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
  FuzzCheck(settings->Save(out.Get(), TRUE) == S_OK);
  FuzzCheck(settings->IsDirty() == S_FALSE);
  std::vector<uint8_t> bytes;
  FuzzCheck(GetMemoryStreamBytes(out.Get(), &bytes) == S_OK);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareExtensionInProcess();
  const long objects = ThisModule().objects.load();
  const long streams = PlatformModuleCounts().objects.load();
  {
    ComPtr<IPersistStream> settings = NewSettings();
    if (Load(settings.Get(), data, size) == S_OK) {
      const std::vector<uint8_t> first = Saved(settings.Get());
      ComPtr<IPersistStream> again = NewSettings();
      FuzzCheck(Load(again.Get(), first.data(), first.size()) == S_OK);
      const std::vector<uint8_t> second = Saved(again.Get());
      ComPtr<IPersistStream> third = NewSettings();
      FuzzCheck(Load(third.Get(), second.data(), second.size()) == S_OK);
      FuzzCheck(Saved(third.Get()) == second);
    }
  }
  FuzzCheck(ThisModule().objects.load() == objects);
  FuzzCheck(PlatformModuleCounts().objects.load() == streams);
  return 0;
}
