// The ELF reader behind the file version: a small ELF64 image is laid out here by hand (file
// header, section names, one note section, section headers) and then damaged field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/modules/elf_version_note.h"

namespace {

// Little-endian writers, matching the byte order the image's header declares; each writes at a
// fixed offset into a vector already long enough.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Layout: 0 file header (64) | 64 section names (40) | 104 notes | section headers x3.
constexpr size_t kNames = 64;
// Offset 0 is the empty name, ".shstrtab" starts at 1 and the note section's name at 11, after the
// 11 bytes of "\0.shstrtab\0"; trailing zeros fill the table to 40 bytes.
constexpr char kNameBytes[] = "\0.shstrtab\0.note.gatrix.version\0\0\0\0\0\0\0\0";  // 40 bytes
constexpr size_t kNotes = 104;
constexpr uint32_t kShstrtabName = 1;
constexpr uint32_t kNoteName = 11;

// Lays out one ELF note: name size, text size and type as 32-bit words, then the name and the
// text, each padded with zeros to a multiple of 4; the name size is taken as given rather than
// from the name.
std::vector<uint8_t> Note(uint32_t name_size, const std::string& name, uint32_t type,
                          const std::string& desc) {
  std::vector<uint8_t> note(12);
  Put32(note, 0, name_size);
  Put32(note, 4, uint32_t(desc.size()));
  Put32(note, 8, type);
  note.insert(note.end(), name.begin(), name.end());
  while (note.size() % 4) note.push_back(0);
  note.insert(note.end(), desc.begin(), desc.end());
  while (note.size() % 4) note.push_back(0);
  return note;
}

// Name "gatrix" with its NUL, type 1, and the text ending in a NUL that the reader drops. For
// "FileVersion=1.0.0" the note is 12 + 8 + 20 = 40 bytes.
std::vector<uint8_t> VersionNote(const std::string& text) {
  return Note(7, std::string("gatrix\0", 7), 1, text + '\0');
}

struct Image {
  std::vector<uint8_t> bytes;
  size_t headers = 0;  // offset of the section header table

  size_t Section(int index) const { return headers + size_t(index) * 64; }
};

// Lays out 104 zero bytes for the file header and names, then the notes padded to 8, then three
// 64-byte section headers whose first stays zero. With the 40-byte version note the table starts
// at 144 and the file is 336 bytes.
Image Build(const std::vector<uint8_t>& notes) {
  Image image;
  image.bytes.assign(kNotes, 0);
  const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  std::memcpy(image.bytes.data(), ident, sizeof ident);
  std::memcpy(image.bytes.data() + kNames, kNameBytes, 40);
  image.bytes.insert(image.bytes.end(), notes.begin(), notes.end());
  while (image.bytes.size() % 8) image.bytes.push_back(0);
  image.headers = image.bytes.size();
  image.bytes.resize(image.headers + 3 * 64, 0);
  // File header fields: section table offset at 0x28, entry size at 0x3A, entry count at 0x3C,
  // names section index at 0x3E.
  Put64(image.bytes, 0x28, image.headers);
  Put16(image.bytes, 0x3A, 64);
  Put16(image.bytes, 0x3C, 3);
  Put16(image.bytes, 0x3E, 1);
  // Section 1: names (SHT_STRTAB); section 2: notes (SHT_NOTE).
  Put32(image.bytes, image.Section(1) + 0, kShstrtabName);
  // In each section header the name offset is at 0, the type at 4, the file offset at 0x18 and the
  // size at 0x20.
  Put32(image.bytes, image.Section(1) + 4, 3);
  Put64(image.bytes, image.Section(1) + 0x18, kNames);
  Put64(image.bytes, image.Section(1) + 0x20, 40);
  Put32(image.bytes, image.Section(2) + 0, kNoteName);
  Put32(image.bytes, image.Section(2) + 4, 7);
  Put64(image.bytes, image.Section(2) + 0x18, kNotes);
  Put64(image.bytes, image.Section(2) + 0x20, notes.size());
  return image;
}

bool Read(const std::vector<uint8_t>& bytes, std::string* text) {
  MemoryByteSource source(bytes.data(), bytes.size());
  return ReadElfVersionNote(source, text);
}

TEST(ElfVersionNote, FindsTheNoteAmongOthers) {
  std::vector<uint8_t> notes = Note(4, std::string("GNU\0", 4), 3, "0123456789abcdef0123");
  const std::vector<uint8_t> other_name = Note(6, std::string("other\0", 6), 1, "FileVersion=9\0");
  const std::vector<uint8_t> ours = VersionNote("FileVersion=2.5.1");
  notes.insert(notes.end(), other_name.begin(), other_name.end());
  notes.insert(notes.end(), ours.begin(), ours.end());
  std::string text;
  // The reader must pass over the GNU note and the "other" note, the latter by name alone since
  // its type is also 1.
  ASSERT_TRUE(Read(Build(notes).bytes, &text));
  EXPECT_EQ(text, "FileVersion=2.5.1");
}

TEST(ElfVersionNote, DamagedFieldsFindNothing) {
  const std::vector<uint8_t> ours = VersionNote("FileVersion=1.0.0");
  // Each case breaks one field: class or byte order, magic, a table with room for one of three
  // headers or an offset near 2^64, 0xFFFE or 0 entries, 40-byte entries, a names index equal to
  // the count, type 8 (SHT_NOBITS), or note sizes whose rounding up to 4 wraps 32 bits.
  struct Case {
    const char* what;
    void (*damage)(Image&);
  } cases[] = {
      {"big-endian", [](Image& i) { i.bytes[5] = 2; }},
      {"32-bit", [](Image& i) { i.bytes[4] = 1; }},
      {"bad magic", [](Image& i) { i.bytes[1] = 'X'; }},
      {"table past the end", [](Image& i) { Put64(i.bytes, 0x28, i.bytes.size() - 64); }},
      {"table offset huge", [](Image& i) { Put64(i.bytes, 0x28, ~uint64_t{0} - 8); }},
      {"count past the end", [](Image& i) { Put16(i.bytes, 0x3C, 0xFFFE); }},
      {"no sections", [](Image& i) { Put16(i.bytes, 0x3C, 0); }},
      {"short entries", [](Image& i) { Put16(i.bytes, 0x3A, 40); }},
      {"names index too big", [](Image& i) { Put16(i.bytes, 0x3E, 3); }},
      {"names past the end", [](Image& i) { Put64(i.bytes, i.Section(1) + 0x20, 1 << 30); }},
      {"names offset huge", [](Image& i) { Put64(i.bytes, i.Section(1) + 0x18, ~uint64_t{0}); }},
      {"section name outside names", [](Image& i) { Put32(i.bytes, i.Section(2), 39); }},
      {"note section past the end", [](Image& i) { Put64(i.bytes, i.Section(2) + 0x20, 4096); }},
      {"note section without bytes", [](Image& i) { Put32(i.bytes, i.Section(2) + 4, 8); }},
      {"name size huge", [](Image& i) { Put32(i.bytes, kNotes, 0xFFFFFFFF); }},
      {"text size huge", [](Image& i) { Put32(i.bytes, kNotes + 4, 0xFFFFFFFD); }},
      {"other type", [](Image& i) { Put32(i.bytes, kNotes + 8, 2); }},
      {"other name", [](Image& i) { i.bytes[kNotes + 12] = 'G'; }},
  };
  // A fresh image for each case keeps damage from carrying over; failure must also leave the
  // output empty.
  for (const Case& c : cases) {
    Image image = Build(ours);
    c.damage(image);
    std::string text = "stale";
    EXPECT_FALSE(Read(image.bytes, &text)) << c.what;
    EXPECT_EQ(text, "") << c.what;
  }
}

// Cutting the file anywhere never reads past the end; only the whole file has the note.
TEST(ElfVersionNote, EveryTruncationFindsNothing) {
  const std::vector<uint8_t> bytes = Build(VersionNote("FileVersion=1.0.0")).bytes;
  std::string text;
  ASSERT_TRUE(Read(bytes, &text));
  // Every strict prefix, from 0 bytes up to one short of the whole, must fail: 336 reads for this
  // image.
  for (size_t size = 0; size < bytes.size(); ++size) {
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(size));
    EXPECT_FALSE(Read(cut, &text)) << size;
  }
}

// Keys match whole and with case: "File" finds only its own line, not the start of "FileVersion".
// An empty value after "=" still counts as found.
TEST(ElfVersionNote, FindsValuesByKey) {
  const std::string note = "CompanyName=Someone\nFileVersion=3.1.4\nFile=x";
  std::string value;
  EXPECT_TRUE(FindVersionValue(note, "FileVersion", &value));
  EXPECT_EQ(value, "3.1.4");
  EXPECT_TRUE(FindVersionValue(note, "File", &value));
  EXPECT_EQ(value, "x");
  EXPECT_FALSE(FindVersionValue(note, "Version", &value));
  EXPECT_FALSE(FindVersionValue(note, "fileversion", &value));
  EXPECT_FALSE(FindVersionValue("", "FileVersion", &value));
  EXPECT_TRUE(FindVersionValue("Empty=", "Empty", &value));
  EXPECT_EQ(value, "");
}

}  // namespace
