// Moveable global memory blocks, as the host and the extension hand data to each other: a block
// is named by a handle, locked for access and freed by whoever owns it. Handles are never
// reused, so a stale handle is refused instead of reaching another block.
#pragma once

#include <cstddef>

#include "platform/com/types.h"

struct GlobalMemoryBlock;
using HGLOBAL = GlobalMemoryBlock*;

inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new zero-filled block of `size` bytes (0 allowed), or null when memory runs out. Every
// block is moveable and zero-filled whatever the flags ask.
HGLOBAL GlobalAlloc(UINT flags, size_t size);
// The block's bytes (null for an unknown handle); every lock is matched by one unlock.
void* GlobalLock(HGLOBAL handle);
// FALSE once the last lock is gone (or for an unknown handle), TRUE while locks remain.
BOOL GlobalUnlock(HGLOBAL handle);
// The block's size, 0 for an unknown handle.
size_t GlobalSize(HGLOBAL handle);
// Null when freed; the handle itself for an unknown or still locked handle (nothing freed).
HGLOBAL GlobalFree(HGLOBAL handle);
