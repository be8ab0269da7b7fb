// The manager's list queries in the script callers' form: the entries a query hands out are taken
// over as counted references and handed on as a safe array of VT_UNKNOWN.
#pragma once

#include <algorithm>
#include <new>
#include <vector>

#include "idl/zar_list_results.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"
#include "platform/com/com_ptr.h"
#include "util/whole_list.h"

// The size of the array a script caller's list is read into: the one outside callers have.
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
    const HRESULT hr = every ? TakeWholeList<T>(query, &entries)
                             : CollectListEntries<T>(query, &entries);
    if (FAILED(hr)) return hr;
    return PutListEntriesInVariant(entries, out);
  });
}
