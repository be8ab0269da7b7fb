// Large streams for the benchmarks, made fast: one record written by the extension's own classes
// and copied, each copy with a GUID and a name of its own (names of one length, so that a copy
// is the template with bytes replaced). Making thousands of records one by one through the
// classes would measure the set-up, not the load.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/storage/memory_stream.h"

inline std::vector<uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

inline std::vector<uint8_t> GuidBytes(const GUID& guid) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&guid);
  return std::vector<uint8_t>(raw, raw + sizeof(GUID));
}

// Replaces every occurrence of `from` in `bytes` at or after `begin` by `to` (same length); the
// number replaced.
inline int ReplaceAll(std::vector<uint8_t>* bytes, size_t begin, const std::vector<uint8_t>& from,
                      const std::vector<uint8_t>& to) {
  int count = 0;
  auto at = bytes->begin() + static_cast<std::ptrdiff_t>(begin);
  while ((at = std::search(at, bytes->end(), from.begin(), from.end())) != bytes->end()) {
    std::copy(to.begin(), to.end(), at);
    at += static_cast<std::ptrdiff_t>(from.size());
    ++count;
  }
  return count;
}

// A name of `prefix` and seven digits: every copy's name has the template's length.
inline std::u16string NumberedName(std::u16string_view prefix, int n) {
  std::u16string name(prefix);
  for (char digit : std::to_string(10000000 + n).substr(1)) name += static_cast<char16_t>(digit);
  return name;
}

inline void AppendU32(std::vector<uint8_t>* bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes->push_back(static_cast<uint8_t>(value >> shift));
  }
}

// A stream string: its byte count with the terminator, the UTF-16 units, the terminator.
inline void AppendText(std::vector<uint8_t>* bytes, std::u16string_view text) {
  AppendU32(bytes, static_cast<uint32_t>(2 * (text.size() + 1)));
  const std::vector<uint8_t> units = Utf16Bytes(text);
  bytes->insert(bytes->end(), units.begin(), units.end());
  bytes->push_back(0);
  bytes->push_back(0);
}

inline void AppendGuid(std::vector<uint8_t>* bytes, const GUID& guid) {
  const std::vector<uint8_t> raw = GuidBytes(guid);
  bytes->insert(bytes->end(), raw.begin(), raw.end());
}

inline uint32_t ReadU32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                               static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Appends `record` with its GUID and name replaced: false unless the GUID stood there
// `guid_count` times and the name once.
inline bool AppendCopy(std::vector<uint8_t>* out, std::vector<uint8_t> record,
                       const GUID& template_guid, std::u16string_view template_name, int guid_count,
                       const GUID& guid, std::u16string_view name) {
  if (ReplaceAll(&record, 0, GuidBytes(template_guid), GuidBytes(guid)) != guid_count ||
      ReplaceAll(&record, 0, Utf16Bytes(template_name), Utf16Bytes(name)) != 1) {
    return false;
  }
  out->insert(out->end(), record.begin(), record.end());
  return true;
}

inline GUID NewGuid() {
  GUID guid{};
  CoCreateGuid(&guid);
  return guid;
}

inline std::vector<uint8_t> Bytes(IStream* stream) {
  std::vector<uint8_t> bytes;
  GetMemoryStreamBytes(stream, &bytes);
  return bytes;
}

inline ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes) {
  ComPtr<IStream> stream;
  CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf());
  return stream;
}

inline ComPtr<IStream> EmptyStream() {
  ComPtr<IStream> stream;
  CreateMemoryStream(nullptr, 0, stream.GetAddressOf());
  return stream;
}

// The "Workstations" stream of `groups` groups of `per_group` workstations each, written field by
// field: the list's version and count; per group its GUID, version, workstation count, GUID
// again, name, no description and its restrictions (version 1, online allowed); per workstation
// its name, then its own record (version, name, no description).
inline std::vector<uint8_t> WorkstationsStream(int groups, int per_group) {
  std::vector<uint8_t> bytes;
  AppendU32(&bytes, 1);
  AppendU32(&bytes, static_cast<uint32_t>(groups));
  int workstation = 0;
  for (int g = 0; g < groups; ++g) {
    const GUID guid = NewGuid();
    AppendGuid(&bytes, guid);
    AppendU32(&bytes, 1);
    AppendU32(&bytes, static_cast<uint32_t>(per_group));
    AppendGuid(&bytes, guid);
    AppendText(&bytes, NumberedName(u"WG", g));
    AppendU32(&bytes, 0);
    AppendU32(&bytes, 1);
    AppendU32(&bytes, 1);
    for (int w = 0; w < per_group; ++w) {
      const std::u16string name = NumberedName(u"WS", workstation++);
      AppendText(&bytes, name);
      AppendU32(&bytes, 1);
      AppendText(&bytes, name);
      AppendU32(&bytes, 0);
    }
  }
  return bytes;
}
