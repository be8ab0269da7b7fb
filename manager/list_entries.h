// The manager's own use of its list queries (GetGroupList and the like): the entries a query
// hands out are taken over as counted references, and can be handed to script callers as a
// safe array of VT_UNKNOWN.
#pragma once

#include <algorithm>
#include <new>
#include <vector>

#include "idl/zar_list_results.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"
#include "platform/com/com_ptr.h"

// What the manager asks of a list at most.
inline constexpr LONG kMaxListEntries = 1024;

// Runs `query`(max_size, &count, array) and takes over the entries it handed out, so that each
// is released once. A reported count outside 0..max_size is cut to that range.
template <typename T, typename Query>
HRESULT CollectListEntries(Query query, std::vector<ComPtr<T>>* entries,
                           LONG max_size = kMaxListEntries) {
  entries->clear();
  std::vector<T*> handed_out(static_cast<size_t>(std::max<LONG>(max_size, 0)), nullptr);
  LONG count = 0;
  if (HRESULT hr = query(max_size, &count, handed_out.data()); FAILED(hr)) return hr;
  count = std::clamp<LONG>(count, 0, std::max<LONG>(max_size, 0));
  entries->reserve(static_cast<size_t>(count));
  for (LONG i = 0; i < count; ++i) {
    ComPtr<T> entry;
    entry.Attach(handed_out[static_cast<size_t>(i)]);
    entries->push_back(std::move(entry));
  }
  return S_OK;
}

// Every entry, however many: a query with no room first tells the count (ZAR_E_ARRAY_FULL, or
// success when there is none), then an array of that size is filled. The extension's own walks
// over a group's members use it, as they are not bound by the outside callers' array size.
template <typename T, typename Query>
HRESULT CollectEveryListEntry(Query query, std::vector<ComPtr<T>>* entries) {
  entries->clear();
  LONG count = 0;
  const HRESULT probe = query(0, &count, nullptr);
  if (probe != ZAR_E_ARRAY_FULL) return FAILED(probe) ? probe : S_OK;
  if (count <= 0) return probe;
  return CollectListEntries<T>(query, entries, count);
}

// `*out` becomes VT_ARRAY | VT_UNKNOWN over a new safe array (lower bound 0) holding one added
// reference per entry, in order. E_FAIL when no array can be made; a failed put destroys the
// array and passes its result, leaving `*out` as it was.
template <typename T>
HRESULT PutListEntriesInVariant(const std::vector<ComPtr<T>>& entries, VARIANT* out) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(entries.size()));
  if (array == nullptr) return E_FAIL;
  for (size_t i = 0; i < entries.size(); ++i) {
    const LONG index = static_cast<LONG>(i);
    IUnknown* entry = entries[i].Get();
    if (HRESULT hr = SafeArrayPutElement(array, &index, entry); FAILED(hr)) {
      SafeArrayDestroy(array);
      return hr;
    }
  }
  out->vt = VT_ARRAY | VT_UNKNOWN;
  out->parray = array;
  return S_OK;
}

// Runs `run`; the entries' vectors are the only things that can throw, and answer
// E_OUTOFMEMORY.
template <typename F>
HRESULT NothingThrown(F run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// A list query in the script callers' form: `*out` is VT_EMPTY first, then the entries that
// `query` hands out (at most kMaxListEntries, or all of them when `every` is set) as a safe
// array; the query's failure is returned and nothing is written.
template <typename T, typename Query>
HRESULT ListQueryToVariant(Query query, VARIANT* out, bool every = false) {
  if (out == nullptr) return E_POINTER;
  out->vt = VT_EMPTY;
  return NothingThrown([&] {
    std::vector<ComPtr<T>> entries;
    const HRESULT hr = every ? CollectEveryListEntry<T>(query, &entries)
                             : CollectListEntries<T>(query, &entries);
    if (FAILED(hr)) return hr;
    return PutListEntriesInVariant(entries, out);
  });
}
