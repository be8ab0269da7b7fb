// Loads arbitrary bytes as the "Workstations" stream into a workstation list whose groups,
// restrictions and workstations are the extension's own classes, registered in this process as
// a host registers them. The first byte picks the list's start: empty, or holding one group with
// one workstation, which a stream without them deletes as stale. Besides no crash and no leak: a
// load that fails marks the data set bad, and a list that loaded without damage saves a stream
// that loads again into a new list and saves to the same bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/extension_in_process.h"
#include "tests/support/bad_file_manager.h"
#include "workstations/workstation_list.h"

namespace {

// One group "Hall" ({1-0-0-0...}) holding the workstation "PC1".
constexpr uint8_t kHeld[] = {
    1, 0, 0, 0, 1, 0, 0, 0,                                  // version, one group
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // leading GUID
    1, 0, 0, 0, 1, 0, 0, 0,                                  // version, one workstation
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,          // GUID
    10, 0, 0, 0, 'H', 0, 'a', 0, 'l', 0, 'l', 0, 0, 0,       // name
    0, 0, 0, 0,                                              // no description
    1, 0, 0, 0, 1, 0, 0, 0,                                  // restrictions
    8, 0, 0, 0, 'P', 0, 'C', 0, '1', 0, 0, 0,                // front name
    1, 0, 0, 0, 8, 0, 0, 0, 'P', 0, 'C', 0, '1', 0, 0, 0,    // version, name
    0, 0, 0, 0,                                              // no description
};

ComPtr<ZARACWorkstationList> NewWorkstationList(BadFileManager* host) {
  ComPtr<ZARACWorkstationList> list;
  FuzzCheck(ZARACWorkstationList::CreateObject(&list) == S_OK);
  FuzzCheck(list->Initialize(nullptr, host->extensions()) == S_OK);
  return list;
}

void WithHeldGroup(ZARACWorkstationList* list) {
  FuzzCheck(LoadListStream(list, &ZARACWorkstationList::LoadWorkstations, kHeld, sizeof(kHeld)) ==
            S_OK);
}

constexpr ListStreamTarget<BadFileManager, ZARACWorkstationList> kWorkstationsTarget = {
    NewWorkstationList, &ZARACWorkstationList::LoadWorkstations,
    &ZARACWorkstationList::SaveWorkstations, WithHeldGroup};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunListStreamInput(kWorkstationsTarget, data, size);
  return 0;
}
