#include "permissions/level_choices.h"

#include <cstring>

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/task_memory.h"
#include "resources/ids.h"

std::string LevelText(std::span<const LevelChoice> levels, LONG value) {
  for (const LevelChoice& level : levels) {
    if (level.value == value) return LoadResourceString(static_cast<int>(level.text_id));
  }
  return LoadResourceString(IDS_UNKNOWN_VALUE);
}

namespace {

LPOLESTR TaskString(const std::u16string& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

void FreeStrings(CALPOLESTR* strings) {
  for (ULONG i = 0; i < strings->cElems && strings->pElems; ++i) {
    CoTaskMemFree(strings->pElems[i]);
  }
  CoTaskMemFree(strings->pElems);
  *strings = {0, nullptr};
}

}  // namespace

HRESULT PredefinedLevelStrings(DISPID asked, DISPID level_id, std::span<const LevelChoice> levels,
                               CALPOLESTR* strings, CADWORD* cookies) {
  if (strings != nullptr) *strings = {0, nullptr};
  if (cookies != nullptr) *cookies = {0, nullptr};
  if (strings == nullptr || cookies == nullptr) return E_POINTER;
  if (asked != level_id) return E_NOTIMPL;

  const ULONG count = static_cast<ULONG>(levels.size());
  CALPOLESTR texts = {0, nullptr};
  texts.pElems = static_cast<LPOLESTR*>(CoTaskMemAlloc(count * sizeof(LPOLESTR)));
  if (texts.pElems == nullptr) return E_OUTOFMEMORY;
  auto* values = static_cast<DWORD*>(CoTaskMemAlloc(count * sizeof(DWORD)));
  if (values == nullptr) {
    FreeStrings(&texts);
    return E_OUTOFMEMORY;
  }
  for (ULONG i = 0; i < count; ++i) {
    const std::string text = std::to_string(i + 1) + " - " + LevelText(levels, levels[i].value);
    texts.pElems[i] = TaskString(Utf8ToUtf16(text));
    ++texts.cElems;
    if (texts.pElems[i] == nullptr) {
      FreeStrings(&texts);
      CoTaskMemFree(values);
      return E_OUTOFMEMORY;
    }
    values[i] = static_cast<DWORD>(levels[i].value);
  }
  *strings = texts;
  *cookies = {count, values};
  return S_OK;
}
