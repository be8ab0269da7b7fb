// Loads arbitrary bytes as a library part's group block into a part whose host and manager are
// in-process doubles holding four groups. Besides no crash and no leak: a block shorter than its
// header adds no item, any other starts with the administrators group, and what a part that
// loaded whole publishes is 8 + 16 bytes per item after the first and loads again to the same
// items.
#include <cstring>
#include <vector>

#include "fuzz/extension_in_process.h"
#include "permissions/part_helper.h"
#include "platform/com/module_counts.h"
#include "platform/system/global_memory.h"
#include "tests/support/library_part_doubles.h"

namespace {

using namespace library_part_test;

constexpr GUID kLibrary = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kPart = {0x87654321, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

// Groups whose GUIDs differ in their first byte only, so that short inputs can name them.
GUID GroupGuid(uint8_t n) { return {n, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}; }

struct Loaded {
  HRESULT result;
  std::vector<std::u16string> shown;
  std::vector<std::vector<uint8_t>> published;
};

Loaded Load(const uint8_t* data, size_t size) {
  PartHost host;
  host.manager->admin_group = GroupGuid(1);
  host.manager->AddGroup(u"Administrators", GroupGuid(1));
  host.manager->AddGroup(u"Engineers", GroupGuid(2));
  host.manager->AddGroup(u"Designers", GroupGuid(3));
  host.manager->AddGroup(u"Everyone", GroupGuid(4));
  ComPtr<ZKACPartHelper> part;
  FuzzCheck(ZKACPartHelper::CreateObject(&part) == S_OK);
  part->SetHostFramework(host.framework());
  HGLOBAL block = GlobalAlloc(GHND, size);
  FuzzCheck(block != nullptr);
  if (size > 0) std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  Loaded loaded;
  loaded.result = part->Initialize(1, kLibrary, GUID_NULL, kPart, 0, host.site(), 0, block);
  FuzzCheck(GlobalFree(block) == nullptr);  // handed back unlocked
  loaded.shown = host.part_site->ItemNames();
  if (loaded.result == S_OK) {
    ComPtr<IZARPartItem> as_item;
    FuzzCheck(ComQuery(static_cast<IZARPart*>(part.Get()), &as_item) == S_OK);
    FuzzCheck(as_item->RemoveGroup(nullptr) == S_OK);  // removes nothing, publishes
  }
  for (const auto& published : host.part_site->published) loaded.published.push_back(published.bytes);
  part->ReleaseItems();
  host.part_site->Clear();
  return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareExtensionInProcess();
  const long objects = ThisModule().objects.load();
  const long platform = PlatformModuleCounts().objects.load();
  {
    const Loaded loaded = Load(data, size);
    if (size < 8) {
      FuzzCheck(loaded.result == E_FAIL && loaded.shown.empty());
    } else {
      FuzzCheck(!loaded.shown.empty() && loaded.shown[0] == u"Administrators");
    }
    if (loaded.result == S_OK) {
      FuzzCheck(loaded.published.size() == 1);
      const std::vector<uint8_t>& bytes = loaded.published[0];
      FuzzCheck(bytes.size() == 8 + 16 * (loaded.shown.size() - 1));
      const Loaded again = Load(bytes.data(), bytes.size());
      FuzzCheck(again.result == S_OK && again.shown == loaded.shown);
      FuzzCheck(again.published == loaded.published);
    }
  }
  FuzzCheck(ThisModule().objects.load() == objects);
  FuzzCheck(PlatformModuleCounts().objects.load() == platform);
  return 0;
}
