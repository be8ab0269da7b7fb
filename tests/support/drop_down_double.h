// The drop-down list a test's inspected object hands the inspector
// (IPerPropertyBrowsing::GetPredefinedStrings): texts and cookies in two task-allocated arrays.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "hostapi/per_property_browsing.h"
#include "platform/com/task_memory.h"

// Every text gets its own zero-terminated task-memory copy, and cookies[i] pairs with
// strings->pElems[i]; per IPerPropertyBrowsing, the caller frees each string and both arrays with
// CoTaskMemFree.
inline HRESULT FillDropDown(std::initializer_list<std::pair<std::u16string_view, DWORD>> entries,
                            CALPOLESTR* strings, CADWORD* cookies) {
  const ULONG count = static_cast<ULONG>(entries.size());
  strings->cElems = cookies->cElems = count;
  strings->pElems = static_cast<LPOLESTR*>(CoTaskMemAlloc(count * sizeof(LPOLESTR)));
  cookies->pElems = static_cast<DWORD*>(CoTaskMemAlloc(count * sizeof(DWORD)));
  ULONG i = 0;
  for (const auto& [text, cookie] : entries) {
    // One extra char16_t holds the terminating zero, written after the copy.
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    strings->pElems[i] = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    std::char_traits<char16_t>::copy(strings->pElems[i], text.data(), text.size());
    strings->pElems[i][text.size()] = 0;
    cookies->pElems[i++] = cookie;
  }
  return S_OK;
}
