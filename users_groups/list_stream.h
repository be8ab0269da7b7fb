// The writing half of a list's stream (groups, users): the number of nodes as a 32-bit word,
// then each node's own part, written by the node, in list order.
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
