// Loads arbitrary bytes as the "Groups" stream into a group list whose groups, Permissions nodes
// and sets are the extension's own classes, registered in this process as a host registers
// them. The first byte picks the list's start: empty, or holding the two default groups, which
// a stream without them deletes as stale. Besides no crash and no leak: a load that fails marks
// the data set bad, and a list that loaded without damage saves a stream that loads again into
// a new list and saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/extension_in_process.h"
#include "tests/support/bad_file_manager.h"
#include "users_groups/group_list.h"

namespace {

constexpr auto kLoad = &ZARACGroupList::LoadGroups;
constexpr auto kSave = &ZARACGroupList::SaveGroups;

ComPtr<ZARACGroupList> NewList(BadFileManager* host) {
  ComPtr<ZARACGroupList> list;
  FuzzCheck(ZARACGroupList::CreateObject(&list) == S_OK);
  FuzzCheck(list->Initialize(nullptr, nullptr, host->extensions(), nullptr) == S_OK);
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  PrepareExtensionInProcess();
  const bool with_defaults = (data[0] & 1) != 0;
  ++data;
  --size;
  ObjectsBalanced balanced;
  {
    ComPtr<BadFileManager> host;
    FuzzCheck(BadFileManager::CreateObject(&host) == S_OK);
    ComPtr<ZARACGroupList> list = NewList(host.Get());
    if (with_defaults) FuzzCheck(list->CreateDefaultGroups() == S_OK);
    const HRESULT loaded = LoadListStream(list.Get(), kLoad, data, size);
    CheckListStreamLoad(loaded, host.Get(), list.Get(), NewList, kLoad, kSave);
    list->Shutdown();
  }
  return 0;
}
