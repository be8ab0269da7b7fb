/*
 * Reads either straight out of a caller's byte block or through a buffer refilled from a stream.
 * Read drains whatever is buffered and calls Fill only when the buffer is empty. A block archive
 * has no stream, so Fill ends it at the block's end.
 */
#include "platform/mfc/archive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(const void* data, size_t size)
    : next_(static_cast<const uint8_t*>(data)),
      end_(data != nullptr ? static_cast<const uint8_t*>(data) + size : nullptr) {}

CArchive::CArchive(ISequentialStream* stream, UINT buffer_size)
    : stream_(stream), buffer_(std::max<UINT>(buffer_size, 1)) {}

bool CArchive::Fill() {
  // Once a stream read has failed, no further reads are tried, so Error keeps that first failure.
  if (!stream_ || FAILED(error_)) return false;
  ULONG read = 0;
  if (HRESULT hr = stream_->Read(buffer_.data(), static_cast<ULONG>(buffer_.size()), &read);
      FAILED(hr)) {
    error_ = hr;
    read = 0;
  }
  // Clamps a count the stream reports beyond the buffer, so end_ never points past it.
  read = std::min<ULONG>(read, static_cast<ULONG>(buffer_.size()));
  next_ = buffer_.data();
  end_ = next_ + read;
  return read > 0;
}

UINT CArchive::Read(void* buffer, UINT count) {
  if (buffer == nullptr) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  UINT copied = 0;
  while (copied < count) {
    if (next_ == end_ && !Fill()) break;
    const UINT n = static_cast<UINT>(std::min<size_t>(count - copied, BufferBytesLeft()));
    std::memcpy(out + copied, next_, n);
    next_ += n;
    copied += n;
  }
  return copied;
}
