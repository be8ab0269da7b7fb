#include "platform/modules/elf_version_note.h"

#include <cstring>
#include <vector>

namespace {

// Offsets of the fields read from the ELF64 file header and section headers.
constexpr size_t kElfHeaderSize = 64;
constexpr size_t kSectionHeaderSize = 64;
constexpr size_t kShoffAt = 0x28;
constexpr size_t kShentsizeAt = 0x3A;
constexpr size_t kShnumAt = 0x3C;
constexpr size_t kShstrndxAt = 0x3E;
constexpr size_t kShNameAt = 0x00;
constexpr size_t kShTypeAt = 0x04;
constexpr size_t kShOffsetAt = 0x18;
constexpr size_t kShSizeAt = 0x20;
constexpr uint32_t kShtNobits = 8;

// A real module has a few dozen sections and a version note of a few dozen bytes; anything far
// larger is damage, and refusing it keeps a hostile file from costing memory or time.
constexpr uint64_t kMaxSectionNamesSize = 1 << 20;
constexpr uint64_t kMaxNoteSectionSize = 64 * 1024;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

struct Section {
  uint32_t name = 0;
  uint32_t type = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
};

bool ReadSection(const ElfByteSource& source, uint64_t table, uint64_t entry_size, uint32_t index,
                 Section* section) {
  uint8_t bytes[kSectionHeaderSize];
  if (!source.Read(table + index * entry_size, bytes, sizeof bytes)) return false;
  section->name = U32(bytes + kShNameAt);
  section->type = U32(bytes + kShTypeAt);
  section->offset = U64(bytes + kShOffsetAt);
  section->size = U64(bytes + kShSizeAt);
  return true;
}

bool ReadBlock(const ElfByteSource& source, const Section& section, uint64_t limit,
               std::vector<uint8_t>* bytes) {
  if (section.type == kShtNobits || section.size > limit) return false;
  bytes->resize(section.size);
  return section.size == 0 || source.Read(section.offset, bytes->data(), bytes->size());
}

bool NameIs(const std::vector<uint8_t>& names, uint32_t offset, const char* wanted) {
  const size_t length = std::strlen(wanted);
  if (offset >= names.size() || names.size() - offset < length + 1) return false;
  return std::memcmp(names.data() + offset, wanted, length + 1) == 0;
}

uint64_t Align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

// Walks the notes of one section; each is namesz, descsz, type, then name and desc, each padded
// to four bytes.
bool FindNote(const std::vector<uint8_t>& notes, std::string* text) {
  uint64_t at = 0;
  const uint64_t end = notes.size();
  while (end - at >= 12) {
    const uint64_t name_size = U32(notes.data() + at);
    const uint64_t desc_size = U32(notes.data() + at + 4);
    const uint32_t type = U32(notes.data() + at + 8);
    at += 12;
    const uint64_t name_span = Align4(name_size);
    if (name_span > end - at) return false;
    const uint8_t* name = notes.data() + at;
    at += name_span;
    const uint64_t desc_span = Align4(desc_size);
    if (desc_span > end - at) return false;
    const uint8_t* desc = notes.data() + at;
    at += desc_span;
    const size_t wanted = sizeof kVersionNoteName;  // with its terminator
    if (type == kVersionNoteType && name_size == wanted &&
        std::memcmp(name, kVersionNoteName, wanted) == 0) {
      size_t length = static_cast<size_t>(desc_size);
      while (length > 0 && desc[length - 1] == '\0') --length;
      text->assign(reinterpret_cast<const char*>(desc), length);
      return true;
    }
  }
  return false;
}

}  // namespace

bool MemoryByteSource::Read(uint64_t offset, void* out, size_t count) const {
  if (offset > size_ || count > size_ - offset) return false;
  if (count != 0) std::memcpy(out, data_ + offset, count);
  return true;
}

bool ReadElfVersionNote(const ElfByteSource& source, std::string* text) {
  text->clear();
  uint8_t header[kElfHeaderSize];
  if (!source.Read(0, header, sizeof header)) return false;
  static constexpr uint8_t kIdent[] = {0x7F, 'E', 'L', 'F', 2 /* 64-bit */, 1 /* LE */};
  if (std::memcmp(header, kIdent, sizeof kIdent) != 0) return false;

  const uint64_t table = U64(header + kShoffAt);
  const uint64_t entry_size = U16(header + kShentsizeAt);
  const uint32_t count = U16(header + kShnumAt);
  const uint32_t names_index = U16(header + kShstrndxAt);
  // A count of 0 or a names index of 0xFFFF moves the real values into section 0 (files of
  // 65280 sections or more); a module is never that large, so such a file has no note for us.
  if (count == 0 || entry_size < kSectionHeaderSize || names_index >= count) return false;
  const uint64_t file_size = source.size();
  if (table > file_size || (file_size - table) / entry_size < count) return false;

  Section names_section;
  if (!ReadSection(source, table, entry_size, names_index, &names_section)) return false;
  std::vector<uint8_t> names;
  if (!ReadBlock(source, names_section, kMaxSectionNamesSize, &names)) return false;

  for (uint32_t i = 0; i < count; ++i) {
    Section section;
    if (!ReadSection(source, table, entry_size, i, &section)) return false;
    if (!NameIs(names, section.name, kVersionNoteSection)) continue;
    std::vector<uint8_t> notes;
    if (ReadBlock(source, section, kMaxNoteSectionSize, &notes) && FindNote(notes, text)) {
      return true;
    }
  }
  return false;
}

bool FindVersionValue(const std::string& note, const char* key, std::string* value) {
  if (key == nullptr) return false;
  const size_t key_length = std::strlen(key);
  size_t start = 0;
  while (start <= note.size()) {
    size_t end = note.find('\n', start);
    if (end == std::string::npos) end = note.size();
    const std::string_view line(note.data() + start, end - start);
    if (line.size() > key_length && line[key_length] == '=' &&
        line.compare(0, key_length, key) == 0) {
      value->assign(line.substr(key_length + 1));
      return true;
    }
    start = end + 1;
  }
  return false;
}
