// Loads arbitrary bytes as a group's permission records into a Permissions node holding every
// set the extension builds. The first byte picks the group (the administrators group or
// another) and whether the manager is there to be told of damage. Besides no crash and no leak:
// the load never leaves the stream past its end, and a list that read its records saves them
// so that they load back whole, into every set, without damage.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_load_outcome.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/module_counts.h"
#include "platform/storage/memory_stream.h"
#include "resources/ids.h"
#include "tests/permissions/perms_nodes_support.h"
#include "tests/support/extension_classes.h"

namespace {

using perms_nodes_test::FakeExtensions;
using perms_nodes_test::FakeGroup;
using perms_nodes_test::FakeManager;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

ComPtr<IZARACPermsList_Priv> NewList(FakeExtensions* extensions, FakeGroup* group) {
  ComPtr<IZARACPermsList_Priv> list;
  Check(CreateInProcess(CLSID_ZARACPermsList, &list) == S_OK);
  Check(list->Initialize(nullptr, nullptr, extensions, static_cast<IZARACGroup_Priv*>(group)) ==
        S_OK);
  return list;
}

// The load's result; `position` is where it left the stream.
HRESULT Load(IZARACPermsList_Priv* list, const uint8_t* data, size_t size, uint64_t* position) {
  ComPtr<IStream> stream;
  Check(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
  ComPtr<IPersistStream> persist;
  Check(ComQuery(list, &persist) == S_OK);
  const HRESULT hr = persist->Load(stream.Get());
  ULARGE_INTEGER now{};
  Check(SUCCEEDED(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &now)));
  *position = now.QuadPart;
  return hr;
}

LONG Outcome(IZARACPermsList_Priv* list) {
  ComPtr<IZARLoadOutcome> outcome;
  Check(ComQuery(list, &outcome) == S_OK);
  LONG value = -1;
  Check(outcome->GetLoadOutcome(&value) == S_OK);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t start = data[0];
  ++data;
  --size;
  // Registered once for the whole run: the class table outlives every input.
  static ExtensionClasses* const classes = new ExtensionClasses;
  (void)classes;
  const long objects = ThisModule().objects.load();
  {
    ComPtr<FakeGroup> group;
    ComPtr<FakeExtensions> extensions;
    Check(FakeGroup::CreateObject(&group) == S_OK);
    Check(FakeExtensions::CreateObject(&extensions) == S_OK);
    if ((start & 1) != 0) group->name = Utf8ToUtf16(LoadResourceString(IDS_ADMIN_GROUP_NAME));
    if ((start & 2) != 0) Check(FakeManager::CreateObject(&extensions->manager) == S_OK);

    ComPtr<IZARACPermsList_Priv> list = NewList(extensions.Get(), group.Get());
    uint64_t position = 0;
    const HRESULT loaded = Load(list.Get(), data, size, &position);
    Check(position <= size);
    const bool damaged = extensions->manager ? extensions->manager->bad_file_calls != 0
                                             : Outcome(list.Get()) == kLoadOutcomeDamaged;
    if (loaded == S_OK && Outcome(list.Get()) != kLoadOutcomeOtherVersion && !damaged) {
      ComPtr<IStream> out;
      Check(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
      ComPtr<IPersistStream> persist;
      Check(ComQuery(list.Get(), &persist) == S_OK);
      Check(persist->Save(out.Get(), TRUE) == S_OK);
      std::vector<uint8_t> saved;
      Check(GetMemoryStreamBytes(out.Get(), &saved) == S_OK);

      ComPtr<IZARACPermsList_Priv> again = NewList(extensions.Get(), group.Get());
      const int bad_file_calls = extensions->manager ? extensions->manager->bad_file_calls : 0;
      Check(Load(again.Get(), saved.data(), saved.size(), &position) == S_OK);
      Check(position == saved.size());
      Check(Outcome(again.Get()) == kLoadOutcomeRead);
      Check(!extensions->manager || extensions->manager->bad_file_calls == bad_file_calls);
      again->Shutdown();
    }
    list->Shutdown();
  }
  Check(ThisModule().objects.load() == objects);
  return 0;
}
