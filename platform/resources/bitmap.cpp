/*
 * Holds loaded bitmaps in a process-wide table under one mutex. Each entry is a private copy of a
 * resource's BMP file bytes plus the BITMAP that ParseBmpHeader read from them. LoadBitmap
 * validates the copy, then stores it under the next counter value, which becomes the handle.
 * GetObject and GetBitmapFileBytes look entries up by that number, and DeleteObject erases them.
 */
#include "platform/resources/bitmap.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/resources/resource_module.h"

namespace {

struct Bitmap {
  std::vector<uint8_t> bytes;
  // bmBits points into bytes, so it is valid only while this entry lives.
  BITMAP info{};
};

struct BitmapTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, Bitmap> bitmaps;
  uintptr_t last = 0;
};

BitmapTable& Table() {
  // Allocated and never deleted, so the table outlives static destructors.
  static BitmapTable* table = new BitmapTable;
  return *table;
}

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

}  // namespace

bool ParseBmpHeader(const uint8_t* bytes, size_t size, BITMAP* info) {
  // 54 bytes: the 14-byte file header and the 40-byte info header that the reads below index.
  if (bytes == nullptr || size < kFileHeaderSize + kInfoHeaderSize) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint64_t pixels_at = U32(bytes + 10);
  const uint8_t* header = bytes + kFileHeaderSize;
  if (U32(header) < kInfoHeaderSize) return false;
  const auto width = static_cast<int32_t>(U32(header + 4));
  const auto height = static_cast<int32_t>(U32(header + 8));
  const uint16_t planes = U16(header + 12);
  const uint16_t bits = U16(header + 14);
  const uint32_t compression = U32(header + 16);
  // Only the plain forms that our resources use: uncompressed 24 or 32 bits a pixel.
  if (planes != 1 || (bits != 24 && bits != 32) || compression != 0) return false;
  // A negative height marks top-down rows in BMP; INT32_MIN is refused because std::abs cannot
  // negate it.
  if (width <= 0 || height == 0 || height == INT32_MIN || width > 65536) return false;
  const uint64_t rows = static_cast<uint64_t>(std::abs(height));
  if (rows > 65536) return false;
  // Rows are padded to four bytes: width 3 at 24 bits is 9 bytes, stored as 12. Since width is at
  // least 1 and bits at least 24, row_bytes is at least 4.
  const uint64_t row_bytes = (static_cast<uint64_t>(width) * bits / 8 + 3) / 4 * 4;
  // Dividing instead of multiplying rows by row_bytes keeps this bound check free of overflow.
  if (pixels_at > size || (size - pixels_at) / row_bytes < rows) return false;
  info->bmType = 0;
  info->bmWidth = width;
  info->bmHeight = static_cast<LONG>(rows);
  info->bmWidthBytes = static_cast<LONG>(row_bytes);
  info->bmPlanes = planes;
  info->bmBitsPixel = bits;
  info->bmBits = bytes + pixels_at;
  return true;
}

HBITMAP LoadBitmap(HINSTANCE module, UINT id) {
  const BitmapResource* resource = FindBitmapResource(module, id);
  if (resource == nullptr || resource->bytes == nullptr) return nullptr;
  Bitmap bitmap;
  bitmap.bytes.assign(resource->bytes, resource->bytes + resource->size);
  if (!ParseBmpHeader(bitmap.bytes.data(), bitmap.bytes.size(), &bitmap.info)) return nullptr;
  BitmapTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Counting up, never reusing: a stale handle can only ever miss. The vector's buffer does not
  // move when the map moves the entry, so bmBits stays valid.
  const uintptr_t key = ++table.last;
  table.bitmaps.emplace(key, std::move(bitmap));
  return reinterpret_cast<HBITMAP>(key);
}

int GetObject(HBITMAP bitmap, int size, void* out) {
  if (out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  BitmapTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.bitmaps.find(reinterpret_cast<uintptr_t>(bitmap));
  if (found == table.bitmaps.end()) return 0;
  *static_cast<BITMAP*>(out) = found->second.info;
  return static_cast<int>(sizeof(BITMAP));
}

bool GetBitmapFileBytes(HBITMAP bitmap, const uint8_t** bytes, size_t* size) {
  BitmapTable& table = Table();
  std::lock_guard lock(table.mutex);
  auto found = table.bitmaps.find(reinterpret_cast<uintptr_t>(bitmap));
  // The returned pointer refers to the entry's own vector and stays valid only until DeleteObject
  // erases it.
  if (found == table.bitmaps.end()) return false;
  *bytes = found->second.bytes.data();
  *size = found->second.bytes.size();
  return true;
}

BOOL DeleteObject(HBITMAP bitmap) {
  BitmapTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.bitmaps.erase(reinterpret_cast<uintptr_t>(bitmap)) == 1 ? TRUE : FALSE;
}
