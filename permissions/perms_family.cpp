/*
 * Holds the permission-set steps that need no interface type. They map a stored version to the
 * layout whose fields it holds, decide whether a field belongs to a layout, and read, write and
 * size one field by its kind. They also turn a display-name string id into a new BSTR.
 */
#include "permissions/perms_family.h"

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "util/stream_words.h"

namespace perms_family {

uint32_t FieldsVersion(VersionRule rule, uint32_t current, uint32_t stored) {
  switch (rule) {
    case VersionRule::kOnlyCurrent:
      return stored == current ? current : 0;
    case VersionRule::kUpToCurrent:
      return stored < current ? stored : current;
    case VersionRule::kZeroAsFirst:
      // Example with current 3: stored 0 reads as 1, stored 2 as 2, stored 5 as 3.
      return stored == 0 ? 1 : stored < current ? stored : current;
  }
  return 0;
}

bool StoredIn(RightKind kind, uint32_t since, uint32_t until, uint32_t version) {
  // A skipped field belongs to old layouts only, so the current one never writes it.
  if (kind == RightKind::kSkipped && until == 0) return false;
  // Example: a field with since 2 and until 3 is in layouts 2 and 3 only; with until 0, it is in
  // every layout from 2 on.
  return version >= since && (until == 0 || version <= until);
}

HRESULT ReadField(IStream* stream, RightKind kind, LONG* value) {
  if (kind == RightKind::kLevel) {
    int32_t level = 0;
    if (HRESULT hr = ReadStreamWord(stream, &level); FAILED(hr)) return hr;
    *value = level;
    return S_OK;
  }
  int16_t word = 0;
  // Booleans and words take 2 bytes, and assigning to LONG sign-extends, so a stored VARIANT_BOOL
  // true of -1 reads back as -1.
  if (HRESULT hr = ReadStreamWord(stream, &word); FAILED(hr)) return hr;
  *value = word;
  return S_OK;
}

uint64_t FieldSize(RightKind kind) {
  return kind == RightKind::kLevel ? sizeof(int32_t) : sizeof(int16_t);
}

HRESULT WriteField(ISequentialStream* stream, RightKind kind, LONG value) {
  if (kind == RightKind::kLevel) return WriteStreamWord(stream, static_cast<int32_t>(value));
  return WriteStreamWord(stream, static_cast<int16_t>(value));
}

void DisplayName(int id, BSTR* text, LONG* result) {
  *text = nullptr;
  *result = 0;
  if (id == 0) return;
  *text = BstrFromUtf8(LoadResourceString(id)).Detach();
  *result = 1;
}

}  // namespace perms_family
