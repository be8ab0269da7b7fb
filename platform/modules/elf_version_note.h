// Finds the version note that the build writes into every module (section
// ".note.gatrix.version", note text "Key=value" lines) in the bytes of an ELF64 file, without
// loading it. The reader never reads outside the bytes it is given and trusts no count in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kVersionNoteSection[] = ".note.gatrix.version";
inline constexpr char kVersionNoteName[] = "gatrix";
inline constexpr uint32_t kVersionNoteType = 1;

// Random access to the bytes of a file or of a buffer: Read fails rather than read past size().
class ElfByteSource {
 public:
  virtual uint64_t size() const = 0;
  virtual bool Read(uint64_t offset, void* out, size_t count) const = 0;

 protected:
  ~ElfByteSource() = default;
};

class MemoryByteSource final : public ElfByteSource {
 public:
  MemoryByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t size() const override { return size_; }
  bool Read(uint64_t offset, void* out, size_t count) const override;

 private:
  const uint8_t* data_;
  size_t size_;
};

// The text of the version note (terminators dropped), or false when the bytes are not a
// little-endian ELF64 file or hold no such note.
bool ReadElfVersionNote(const ElfByteSource& source, std::string* text);

// One value of the note's "Key=value" lines; false when the key is absent.
bool FindVersionValue(const std::string& note, const char* key, std::string* value);
