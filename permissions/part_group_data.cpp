/*
 * Reads and writes the group block. The reader locks the global memory for as long as it lives and
 * reads through an archive bounded by the block's size. The writer allocates a block, fills it and
 * unlocks it.
 */
#include "permissions/part_group_data.h"

#include "util/coding.h"

namespace {

constexpr uint32_t kPartGroupDataVersion = 1;
// Version and count, four bytes each.
constexpr size_t kHeaderSize = 8;

}  // namespace

// When the lock fails, the archive is given zero bytes, so no read can reach the memory.
PartGroupDataReader::PartGroupDataReader(HGLOBAL data)
    : data_(data), locked_(GlobalLock(data)), archive_(locked_, locked_ ? GlobalSize(data) : 0) {}

PartGroupDataReader::~PartGroupDataReader() {
  if (locked_ != nullptr) GlobalUnlock(data_);
}

bool PartGroupDataReader::ReadHeader(uint32_t* count) {
  uint8_t header[kHeaderSize];
  // Bytes 0 to 3 hold the version, which is skipped; the count is the little-endian word at offset
  // 4.
  if (archive_.Read(header, kHeaderSize) != kHeaderSize) return false;
  *count = DecodeFixed32(header + 4);
  return true;
}

bool PartGroupDataReader::ReadGroup(GUID* group) {
  uint8_t bytes[kGuidByteLength];
  if (archive_.Read(bytes, kGuidByteLength) != kGuidByteLength) return false;
  *group = GuidFromBytes(bytes);
  return true;
}

HGLOBAL WritePartGroupData(std::span<const GUID> groups) {
  // With GMEM_ZEROINIT and exactly the needed size, an empty list gives a block that is just the
  // 8-byte header.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT,
                              kHeaderSize + kGuidByteLength * groups.size());
  if (block == nullptr) return nullptr;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  if (bytes == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  EncodeFixed32(bytes, kPartGroupDataVersion);
  // The size is narrowed to 32 bits to fit the count field.
  EncodeFixed32(bytes + 4, static_cast<uint32_t>(groups.size()));
  uint8_t* next = bytes + kHeaderSize;
  for (const GUID& group : groups) {
    GuidToBytes(group, next);
    next += kGuidByteLength;
  }
  GlobalUnlock(block);
  return block;
}
