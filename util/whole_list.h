// Reads a list query of the extension's form, query(room, &count, array), whole: a query whose
// array is too small answers ZAR_E_ARRAY_FULL with the count it holds, so it is asked again with
// that much room. The extension and the host read their own lists this way; only an outside
// caller's array or a menu bounds what is taken.
#pragma once

#include <new>
#include <vector>

#include "idl/zar_list_results.h"
#include "platform/com/com_ptr.h"

// Room of the first ask: most lists fit, so one ask answers them.
inline constexpr LONG kWholeListFirstRoom = 64;

// `*entries` becomes every entry of the list in its order, each one counted reference (an entry
// the query left null stays null). Whatever the answer, every entry handed out is released once.
// The query's failure; E_UNEXPECTED for a success whose count does not fit the array it was
// given; ZAR_E_ARRAY_FULL when the list kept outgrowing the room of each ask.
template <typename T, typename Query>
HRESULT TakeWholeList(Query query, std::vector<ComPtr<T>>* entries) {
  entries->clear();
  try {
    LONG room = kWholeListFirstRoom;
    // A list may grow between two asks only through the query's own calls; a few asks settle it.
    for (int ask = 0; ask < 4; ++ask) {
      std::vector<T*> handed_out(static_cast<size_t>(room), nullptr);
      LONG count = 0;
      const HRESULT hr = query(room, &count, handed_out.data());
      std::vector<ComPtr<T>> owned(handed_out.size());
      for (size_t i = 0; i < handed_out.size(); ++i) owned[i].Attach(handed_out[i]);
      if (hr == ZAR_E_ARRAY_FULL && count > room) {
        room = count;
        continue;
      }
      if (FAILED(hr)) return hr;
      if (count < 0 || count > room) return E_UNEXPECTED;
      owned.resize(static_cast<size_t>(count));
      *entries = std::move(owned);
      return S_OK;
    }
    return ZAR_E_ARRAY_FULL;
  } catch (const std::bad_alloc&) {
    entries->clear();
    return E_OUTOFMEMORY;
  }
}

