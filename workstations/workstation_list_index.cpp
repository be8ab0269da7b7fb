// The workstation list's indexes: groups by GUID and by name with ASCII letters folded, kept up
// to date as groups are made, loaded, renamed and deleted, so that no look-up walks the list.
#include "platform/automation/bstr.h"
#include "platform/text/ascii_case.h"
#include "workstations/workstation_list.h"
#include "workstations/workstn_group.h"

void ZARACWorkstationList::Reindex(uint64_t order) {
  Group* group = groups_.Find(order);
  if (group == nullptr) return;
  GUID guid{};
  const HRESULT got_guid = GroupGuid(group->link->node(), &guid);
  groups_.Index(order, got_guid, guid, LowerAscii(GroupName(group->link->node())));
}

void ZARACWorkstationList::ReindexRenamed() {
  for (uint64_t order : groups_.TakeRenamed()) Reindex(order);
}

LONG ZARACWorkstationList::OwnPropChanged(const GUID* object, LONG property_id) {
  const uint64_t* order = groups_.RenamedBy(object, property_id, ZARACWorkstnGroup::kNameId);
  if (order != nullptr) Reindex(*order);
  return 0;
}

std::optional<uint64_t> ZARACWorkstationList::FindByName(std::u16string_view name,
                                                         bool ignore_case) {
  ReindexRenamed();
  const std::set<uint64_t>* orders = groups_.OrdersNamed(LowerAscii(name));
  if (orders == nullptr) return std::nullopt;
  // Equal names fold alike: the index narrows, the name as it is now decides.
  for (uint64_t order : *orders) {
    const std::u16string held = GroupName(groups_.at(order).link->node());
    if (ignore_case ? EqualsIgnoringAsciiCase(held, name) : held == name) return order;
  }
  return std::nullopt;
}

NodeList ZARACWorkstationList::ChildrenShowing(const GUID* object) {
  if (object == nullptr || foreign_groups_ != 0) return ChildNodes();
  const uint64_t* order = groups_.OrderOfGuid(*object);
  if (order == nullptr) return {};
  return {ComPtr<NodeLink>(groups_.at(*order).link)};
}
