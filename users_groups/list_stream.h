// What the lists' streams (groups, users, workstation groups, workstations) share: writing the
// number of nodes as a 32-bit word, then each node's own part, written by the node, in list
// order; and after a load, deleting the nodes the stream no longer lists.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"
#include "users_groups/com_node_link.h"
#include "util/coding.h"

// The first failure ends the save and is answered: a short stream must never be committed.
template <typename Priv>
HRESULT SaveListStream(IStream* stream, const std::vector<ComPtr<ComNodeLink<Priv>>>& links) {
  if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(links.size())); FAILED(hr)) return hr;
  for (const auto& link : links) {
    ComPtr<IPersistStream> persist;
    if (HRESULT hr = ComQuery(link->node(), &persist); FAILED(hr)) return hr;
    if (HRESULT hr = persist->Save(stream, TRUE); FAILED(hr)) return hr;
  }
  return S_OK;
}

// Nodes held before a load that the stream no longer lists were deleted elsewhere: each that is
// not `listed` takes its stale delete through `Removal`, in list order.
template <typename Removal, typename Link, typename Listed>
void DeleteStaleNodes(const std::vector<ComPtr<Link>>& before, Listed listed) {
  for (const auto& link : before) {
    if (listed(link->node())) continue;
    ComPtr<Removal> removal;
    if (SUCCEEDED(ComQuery(link->node(), &removal))) removal->DeleteStale();
  }
}
