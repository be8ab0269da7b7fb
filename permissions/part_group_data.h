// The block in which a library part and the host's part site exchange the part's groups: u32
// version (1 when written, never examined), u32 count, then count group GUIDs of 16 bytes each,
// little-endian. Readers take the count as a claim only: the block's size decides.
#pragma once

#include <cstdint>
#include <span>

#include "platform/com/guid.h"
#include "platform/mfc/archive.h"
#include "platform/system/global_memory.h"

// Reads a block in place while it holds it locked; the handle stays the caller's.
class PartGroupDataReader {
 public:
  explicit PartGroupDataReader(HGLOBAL data);
  ~PartGroupDataReader();
  PartGroupDataReader(const PartGroupDataReader&) = delete;
  PartGroupDataReader& operator=(const PartGroupDataReader&) = delete;

  // False for a block (or handle) shorter than the header.
  bool ReadHeader(uint32_t* count);
  // False once fewer than 16 bytes are left.
  bool ReadGroup(GUID* group);

 private:
  HGLOBAL data_;
  void* locked_;
  CArchive archive_;
};

// A new block of exactly 8 + 16 x groups bytes holding `groups`; null when memory runs out.
// The caller frees it.
HGLOBAL WritePartGroupData(std::span<const GUID> groups);
