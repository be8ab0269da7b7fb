// Loads arbitrary bytes as the "Groups" stream into a group list whose groups, Permissions lists
// and sets are the extension's own. Besides no crash and no leak: a load that fails has marked
// the data set bad, and the stream a successful load saves loads back without a
// failure.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"
#include "tests/support/extension_classes.h"
#include "tests/support/manager_stubs.h"
#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "users_groups/group_list.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The extension list, and the manager it finds, which counts what is marked bad.
class Host : public ComObject<Host, IGdxExtensions, ZARGatrixPrivStubs> {
 public:
  int bad_file = 0;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix) return E_FAIL;
    *extension = static_cast<IGdxExtensions*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT SetBadFile() override {
    ++bad_file;
    return S_OK;
  }
  HRESULT IsCheckedOut(LONG* state) override {
    *state = 0;
    return S_OK;
  }
  HRESULT InUndo(LONG* undo) override {
    *undo = 0;
    return S_OK;
  }
};

// Loads `bytes` into a new list; the saved stream when the load succeeded.
HRESULT LoadInto(const std::vector<uint8_t>& bytes, int* bad_file, std::vector<uint8_t>* saved) {
  ComPtr<Host> host;
  Check(SUCCEEDED(Host::CreateObject(&host)));
  ComPtr<ZARACGroupList> list;
  Check(SUCCEEDED(ZARACGroupList::CreateObject(&list)));
  list->Initialize(nullptr, nullptr, host.Get(), nullptr);
  ComPtr<IStream> in;
  Check(SUCCEEDED(CreateMemoryStream(bytes.data(), bytes.size(), in.GetAddressOf())));
  const HRESULT loaded = list->LoadGroups(in.Get());
  if (SUCCEEDED(loaded)) {
    ComPtr<IStream> out;
    Check(SUCCEEDED(CreateMemoryStream(nullptr, 0, out.GetAddressOf())));
    Check(SUCCEEDED(list->SaveGroups(out.Get())));
    Check(SUCCEEDED(GetMemoryStreamBytes(out.Get(), saved)));
  }
  list->Shutdown();
  *bad_file = host->bad_file;
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ExtensionClasses* classes = new ExtensionClasses;  // registered for the whole run
  (void)classes;
  const long objects = ThisModule().objects.load();
  {
    std::vector<uint8_t> saved;
    int bad_file = 0;
    const HRESULT loaded = LoadInto(std::vector<uint8_t>(data, data + size), &bad_file, &saved);
    if (FAILED(loaded)) {
      Check(bad_file >= 1);
    } else {
      std::vector<uint8_t> again;
      int bad_again = 0;
      Check(SUCCEEDED(LoadInto(saved, &bad_again, &again)));
    }
  }
  Check(ThisModule().objects.load() == objects);
  return 0;
}
