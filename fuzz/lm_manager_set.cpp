// Loads arbitrary bytes into the environment manager's permission set. The first byte chooses the
// set's start: attached to the administrators group or to another group, named or not, all rights
// or none. Besides no crash and no leak: a load never reads past the stream, a failed load leaves
// the set unloaded with its rights and name as they were, and a set that loaded saves the current
// layout, which loads back to the same rights and name.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "idl/zar_ac_perms_sink.h"
#include "module/resource_strings.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/utf.h"
#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"
#include "resources/ids.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The permission-set node of a group; the administrators group is named as the set itself tells
// it apart, so it is that group with or without a language library.
class Parent : public ComObject<Parent, IZARACPermsSink> {
 public:
  bool administrators = false;
  HRESULT GetGroupName(BSTR* name) override {
    *name = administrators ? BstrFromUtf8(LoadResourceString(IDS_ADMIN_GROUP_NAME)).Detach()
                           : SysAllocString(u"Engineers");
    return S_OK;
  }
};

// The set's rights and name as Save writes them.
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
  if (size == 0) return 0;
  const uint8_t start = data[0];
  ++data;
  --size;
  const long objects = ThisModule().objects.load();
  {
    ComPtr<Parent> parent;
    Check(Parent::CreateObject(&parent) == S_OK);
    parent->administrators = (start & 1) != 0;
    ComPtr<PermsLMManager> set;
    Check(PermsLMManager::CreateObject(&set) == S_OK);
    Check(set->Reset((start & 4) != 0 ? ertAdmin : ertDeleted) == S_OK);
    if ((start & 2) != 0) {
      BSTR name = SysAllocString(u"Melcor");
      Check(set->put_Name(name) == S_OK);
      SysFreeString(name);
    }
    Check(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())) == S_OK);
    const std::vector<uint8_t> before = Saved(set.Get());

    ComPtr<IStream> stream;
    Check(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
    const HRESULT loaded = set->Load(stream.Get());
    ULARGE_INTEGER position{};
    Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position)));
    Check(position.QuadPart <= size);
    Check(set->IsLoaded() == (SUCCEEDED(loaded) ? S_OK : S_FALSE));
    if (FAILED(loaded)) {
      Check(Saved(set.Get()) == before);
    } else {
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
    set->Shutdown();
  }
  Check(ThisModule().objects.load() == objects);
  return 0;
}
