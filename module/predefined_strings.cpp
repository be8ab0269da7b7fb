/*
 * Builds the two task-allocated arrays an inspector's drop-down needs, one string copy and one
 * cookie per entry, and frees everything already allocated when any allocation fails.
 */
#include "module/predefined_strings.h"

#include <cstring>

#include "platform/com/task_memory.h"

namespace {

void FreeStrings(CALPOLESTR* strings) {
  // Only the first cElems slots hold strings, so a partly filled array frees the copies made and
  // no unset slot.
  for (ULONG i = 0; i < strings->cElems && strings->pElems; ++i) {
    CoTaskMemFree(strings->pElems[i]);
  }
  CoTaskMemFree(strings->pElems);
  *strings = {0, nullptr};
}

}  // namespace

HRESULT MakePredefinedStrings(std::span<const PredefinedString> entries, CALPOLESTR* strings,
                              CADWORD* cookies) {
  if (strings != nullptr) *strings = {0, nullptr};
  if (cookies != nullptr) *cookies = {0, nullptr};
  if (strings == nullptr || cookies == nullptr) return E_POINTER;

  const ULONG count = static_cast<ULONG>(entries.size());
  // One element at least, so that an empty list is still an allocated array.
  const size_t slots = count == 0 ? 1 : count;
  CALPOLESTR texts = {0, static_cast<LPOLESTR*>(CoTaskMemAlloc(slots * sizeof(LPOLESTR)))};
  if (texts.pElems == nullptr) return E_OUTOFMEMORY;
  auto* values = static_cast<DWORD*>(CoTaskMemAlloc(slots * sizeof(DWORD)));
  if (values == nullptr) {
    FreeStrings(&texts);
    return E_OUTOFMEMORY;
  }
  for (ULONG i = 0; i < count; ++i) {
    const std::u16string& text = entries[i].text;
    // Counts the terminator: a 2-character text copies 3 char16_t, which is 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (copy == nullptr) {
      FreeStrings(&texts);
      CoTaskMemFree(values);
      return E_OUTOFMEMORY;
    }
    std::memcpy(copy, text.c_str(), bytes);
    texts.pElems[i] = copy;
    // Raised per copy, so that FreeStrings on a later failure frees exactly the copies made.
    ++texts.cElems;
    values[i] = entries[i].cookie;
  }
  *strings = texts;
  *cookies = {count, values};
  return S_OK;
}
