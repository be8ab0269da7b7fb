// The host's library parts, kept in its store: a name (letter case ignored), the library GUID
// that names the part's item in the library folder, and the part GUID under which the part's
// data is published. Each part's group data is the one stream of that item, changed only
// under the item's check-out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/library_part_item.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/task_memory.h"

class StoreDatabase;

inline constexpr char16_t kPartGroupsStream[] = u"PartGroups";

struct LibraryPart {
  int64_t id = 0;  // the host's part id
  std::string name;
  GUID library{};
  GUID part{};
};

class LibraryParts {
 public:
  // `database` must outlive this object.
  explicit LibraryParts(StoreDatabase& database) : database_(database) {}

  // Adds a part with new GUIDs, its library GUID chosen so that no part and no item of the
  // library folder has its item name (GUIDs differing only in the last two digits share one). STG_E_FILEALREADYEXISTS when a part has the name (letter
  // case ignored); E_INVALIDARG for an empty name.
  // `new_guid` makes the GUIDs (tests choose them).
  HRESULT AddPart(std::string_view name, LibraryPart* added,
                  const std::function<HRESULT(GUID*)>& new_guid = CoCreateGuid);
  // Every part, by name.
  HRESULT ListParts(std::vector<LibraryPart>* parts);
  // S_FALSE when no part has the name.
  HRESULT FindPart(std::string_view name, LibraryPart* part);

 private:
  StoreDatabase& database_;
};
