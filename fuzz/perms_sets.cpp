// Loads arbitrary bytes into every permission set. The first byte picks the class from the table
// below, the second the set's start: attached to the administrators group or to another group,
// named or not, all rights or none. Besides no crash and no leak: a load never reads past the
// stream, a failed load leaves the set unloaded with its rights, name and dirty flag as they were,
// and a set that loaded saves the current layout, which loads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "idl/zar_ac_perms_sink.h"
#include "module/resource_strings.h"
#include "permissions/perms_3rd_party.h"
#include "permissions/perms_durodode.h"
#include "permissions/perms_kelvane.h"
#include "permissions/perms_lm_control.h"
#include "permissions/perms_lm_manager.h"
#include "permissions/perms_lm_view.h"
#include "permissions/perms_orlith.h"
#include "permissions/perms_project.h"
#include "permissions/perms_quend.h"
#include "platform/automation/utf.h"
#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"
#include "resources/ids.h"

namespace {

struct SetClass {
  ClassCreator create;
  size_t rights_bytes;  // what the current layout stores after the name
};

// One row per class; the first byte of the input picks one.
constexpr SetClass kClasses[] = {
    {PermsLMManager::CreateInstance, 40},
    {PermsOrlith::CreateInstance, 44},
    {PermsLMView::CreateInstance, 42},
    {Perms3rdParty::CreateInstance, 200},
    {PermsLMControl::CreateInstance, 12},
    {PermsProject::CreateInstance, 20},
    {PermsQuend::CreateInstance, 20},
    {PermsDurodode::CreateInstance, 16},
    {PermsKelvane::CreateInstance, 8},
};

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

struct Set {
  ComPtr<IZARACPermsObj> rights;
  ComPtr<IPersistStream> stream;
  ComPtr<IZARACPermsObj_Priv> loaded;
};

Set NewSet(const SetClass& set_class) {
  Set set;
  Check(set_class.create(nullptr, IidOf<IZARACPermsObj>(), set.rights.ReleaseAndGetVoidAddress()) ==
        S_OK);
  Check(ComQuery(set.rights.Get(), &set.stream) == S_OK);
  Check(ComQuery(set.rights.Get(), &set.loaded) == S_OK);
  return set;
}

// The set's rights and name as Save writes them.
std::vector<uint8_t> Saved(IPersistStream* set) {
  ComPtr<IStream> out;
  Check(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
  Check(set->Save(out.Get(), TRUE) == S_OK);
  std::vector<uint8_t> bytes;
  Check(GetMemoryStreamBytes(out.Get(), &bytes) == S_OK);
  return bytes;
}

// The same, saved from a clone, so that the set's own dirty flag stays as it is.
std::vector<uint8_t> SavedCopy(IZARACPermsObj* set) {
  ComPtr<IZARACPermsObj> copy;
  Check(set->Clone(copy.GetAddressOf()) == S_OK);
  ComPtr<IPersistStream> stream;
  Check(ComQuery(copy.Get(), &stream) == S_OK);
  return Saved(stream.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const SetClass& set_class = kClasses[data[0] % std::size(kClasses)];
  const uint8_t start = data[1];
  data += 2;
  size -= 2;
  const long objects = ThisModule().objects.load();
  {
    ComPtr<Parent> parent;
    Check(Parent::CreateObject(&parent) == S_OK);
    parent->administrators = (start & 1) != 0;
    Set set = NewSet(set_class);
    Check(set.rights->Reset((start & 4) != 0 ? ertAdmin : ertDeleted) == S_OK);
    if ((start & 2) != 0) {
      BSTR name = SysAllocString(u"Melcor");
      Check(set.rights->put_Name(name) == S_OK);
      SysFreeString(name);
    }
    // Half the inputs start from a saved set, so that a failed load can show a changed flag.
    if ((start & 8) != 0) Saved(set.stream.Get());
    Check(set.rights->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())) ==
          S_OK);
    const HRESULT dirty = set.stream->IsDirty();
    // A set saved before is seen whole, stored words included; one never saved through its
    // clone, so that its dirty flag stays set.
    const auto snapshot = [&] {
      return (start & 8) != 0 ? Saved(set.stream.Get()) : SavedCopy(set.rights.Get());
    };
    const std::vector<uint8_t> before = snapshot();

    ComPtr<IStream> stream;
    Check(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
    const HRESULT loaded = set.stream->Load(stream.Get());
    ULARGE_INTEGER position{};
    Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position)));
    Check(position.QuadPart <= size);
    Check(set.loaded->IsLoaded() == (SUCCEEDED(loaded) ? S_OK : S_FALSE));
    if (FAILED(loaded)) {
      Check(set.stream->IsDirty() == dirty);
      Check(snapshot() == before);
    } else {
      // What was loaded saves in the current layout, and reads back to the same bytes into a
      // set of the same name.
      const std::vector<uint8_t> saved = Saved(set.stream.Get());
      Check(saved.size() >= 4 + 4 + set_class.rights_bytes);
      ComPtr<IStream> again;
      Check(CreateMemoryStream(saved.data(), saved.size(), again.GetAddressOf()) == S_OK);
      Set copy = NewSet(set_class);
      Check(copy.rights->Reset(ertDeleted) == S_OK);
      Bstr name;
      Check(set.rights->get_Name(name.Out()) == S_OK);
      if (name.Length() != 0) Check(copy.rights->put_Name(name.Get()) == S_OK);
      Check(copy.stream->Load(again.Get()) == S_OK);
      Check(Saved(copy.stream.Get()) == saved);
    }
    set.rights->Shutdown();
  }
  Check(ThisModule().objects.load() == objects);
  return 0;
}
