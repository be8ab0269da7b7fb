// The workstation group's index of its workstations by name (code-page 1252 letters folded),
// kept up to date as workstations are made, loaded, renamed and deleted, so that neither a
// look-up nor a load walks the group's workstations.
#include "platform/automation/bstr.h"
#include "platform/text/cp1252_case.h"
#include "workstations/workstn_group.h"

namespace {

std::u16string NameOf(IZARACWorkstation* workstation) {
  Bstr name;
  if (FAILED(workstation->get_Name(name.Out()))) return {};
  return std::u16string(name.View());
}

}  // namespace

std::vector<ComPtr<ZARACWorkstnGroup::WorkstationLink>> ZARACWorkstnGroup::Workstations() const {
  return workstations_.Links();
}

uint64_t ZARACWorkstnGroup::AdoptWorkstation(IZARACWorkstation* workstation) {
  const NodeState& node = node_state();
  workstation->Initialize(node.window(), node.extensions().Get(), OwnUnknown());
  Workstation entry;
  entry.link = WorkstationLink::Make(workstation);
  const uint64_t order = workstations_.Append(std::move(entry));
  ReindexWorkstation(order);
  has_children_ = true;
  return order;
}

void ZARACWorkstnGroup::ReindexWorkstation(uint64_t order) {
  Workstation* workstation = workstations_.Find(order);
  if (workstation == nullptr) return;
  const std::u32string key = Cp1252CaseKey(NameOf(workstation->link->node()));
  workstations_.Index(order, nullptr, &key);
}

std::optional<uint64_t> ZARACWorkstnGroup::FindWorkstation(std::u16string_view name) {
  if (renamed_) {
    renamed_ = false;
    std::vector<uint64_t> orders;
    for (const auto& [order, workstation] : workstations_) orders.push_back(order);
    for (uint64_t order : orders) ReindexWorkstation(order);
  }
  const std::set<uint64_t>* orders = workstations_.OrdersNamed(Cp1252CaseKey(name));
  if (orders == nullptr || orders->empty()) return std::nullopt;
  return *orders->begin();
}
