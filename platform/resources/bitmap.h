// Bitmaps of a resource module, kept as the bytes of a BMP file: the host copies the images out
// of them, and the bytes can be written to a file that any viewer opens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/com/types.h"
#include "platform/modules/module.h"

struct BitmapHandle;  // never defined: a handle is a number
using HBITMAP = BitmapHandle*;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // bytes of one row, padded to four as in the file
  WORD bmPlanes;
  WORD bmBitsPixel;
  const void* bmBits;  // the pixel rows, bottom row first as in the file
};

// A copy of the module's bitmap, so the handle outlives the module; null when the id is missing
// or the bytes are not an uncompressed BMP file. Free with DeleteObject.
HBITMAP LoadBitmap(HINSTANCE module, UINT id);

// Win32 form for a bitmap: fills a BITMAP when `size` is large enough; returns the bytes
// written, 0 on failure.
int GetObject(HBITMAP bitmap, int size, void* out);

// The whole BMP file of the bitmap; false for a handle that is not a bitmap.
bool GetBitmapFileBytes(HBITMAP bitmap, const uint8_t** bytes, size_t* size);

BOOL DeleteObject(HBITMAP bitmap);

// Checks BMP file bytes and reads their dimensions; used by LoadBitmap and by readers of
// bitmap files. False when a header or the pixel rows would lie outside the bytes.
bool ParseBmpHeader(const uint8_t* bytes, size_t size, BITMAP* info);
