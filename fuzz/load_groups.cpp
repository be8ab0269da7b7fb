// Loads arbitrary bytes as the "Groups" stream into a group list whose groups, Permissions nodes
// and sets are the extension's own classes, registered in this process as a host registers
// them. The first byte picks the list's start: empty, or holding the two default groups, which
// a stream without them deletes as stale. Besides no crash and no leak: a load that fails marks
// the data set bad, and a list that loaded without damage saves a stream that loads again into
// a new list and saves to the same bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/extension_in_process.h"
#include "tests/support/bad_file_manager.h"
#include "users_groups/group_list.h"

namespace {

ComPtr<ZARACGroupList> NewGroupList(BadFileManager* host) {
  ComPtr<ZARACGroupList> list;
  FuzzCheck(ZARACGroupList::CreateObject(&list) == S_OK);
  FuzzCheck(list->Initialize(nullptr, nullptr, host->extensions(), nullptr) == S_OK);
  return list;
}

void WithDefaultGroups(ZARACGroupList* list) { FuzzCheck(list->CreateDefaultGroups() == S_OK); }

constexpr ListStreamTarget<BadFileManager, ZARACGroupList> kGroupsTarget = {
    NewGroupList, &ZARACGroupList::LoadGroups, &ZARACGroupList::SaveGroups, WithDefaultGroups};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunListStreamInput(kGroupsTarget, data, size);
  return 0;
}
