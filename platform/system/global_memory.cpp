/*
 * Keeps every global memory block in one mutex-guarded map keyed by handle value. Each block has
 * its bytes and a lock count. A handle is a fresh key cast to a pointer, never an address, so
 * lookups go through the map. Locking counts up, and freeing is refused while the count is above
 * zero.
 */
#include "platform/system/global_memory.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

struct Block {
  std::vector<unsigned char> bytes;
  int locks = 0;
};

struct Blocks {
  std::mutex mutex;
  std::map<uintptr_t, Block> by_handle;
  // Steps by 16 so that a handle never looks like a small integer or a reused address.
  uintptr_t next = 0x10000;
};

Blocks& AllBlocks() {
  static Blocks blocks;
  return blocks;
}

// A handle is only a map key; it is never dereferenced.
uintptr_t Key(HGLOBAL handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HGLOBAL GlobalAlloc(UINT /*flags*/, size_t size) {
  Blocks& blocks = AllBlocks();
  Block block;
  try {
    // Allocated before the mutex is taken, so a large or failing allocation does not hold up other
    // callers.
    block.bytes.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(blocks.mutex);
  // `next` only grows, so a freed handle's key is never issued again, and a stale handle finds
  // nothing.
  uintptr_t key = blocks.next;
  blocks.next += 16;
  blocks.by_handle.emplace(key, std::move(block));
  return reinterpret_cast<HGLOBAL>(key);
}

void* GlobalLock(HGLOBAL handle) {
  Blocks& blocks = AllBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.by_handle.find(Key(handle));
  if (it == blocks.by_handle.end()) return nullptr;
  ++it->second.locks;
  // A zero-sized block still gives a usable, unique address.
  return it->second.bytes.empty() ? static_cast<void*>(&it->second) : it->second.bytes.data();
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Blocks& blocks = AllBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.by_handle.find(Key(handle));
  if (it == blocks.by_handle.end() || it->second.locks == 0) return FALSE;
  // Two locks then two unlocks give TRUE, then FALSE; an unlock with no lock left gives FALSE and
  // leaves the count at 0.
  return --it->second.locks > 0 ? TRUE : FALSE;
}

size_t GlobalSize(HGLOBAL handle) {
  Blocks& blocks = AllBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.by_handle.find(Key(handle));
  return it == blocks.by_handle.end() ? 0 : it->second.bytes.size();
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Blocks& blocks = AllBlocks();
  std::lock_guard<std::mutex> lock(blocks.mutex);
  auto it = blocks.by_handle.find(Key(handle));
  // Returning the handle tells the caller nothing was freed; the block stays until its locks are
  // all released.
  if (it == blocks.by_handle.end() || it->second.locks > 0) return handle;
  blocks.by_handle.erase(it);
  return nullptr;
}
