// A minimal stand-in for the MFC archive: opened for loading over a byte block or a stream, read
// through a buffer whose unread bytes a caller may query. Only what the utility library uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

class CArchive {
 public:
  static constexpr UINT kDefaultBufferSize = 4096;

  // Loads from `size` bytes at `data`, which must outlive the archive: the block itself is the
  // buffer, so all of it counts as buffered.
  CArchive(const void* data, size_t size);
  // Loads from `stream` (which it keeps a reference to), filling a buffer of `buffer_size`
  // bytes with one stream read whenever the buffer is used up.
  explicit CArchive(ISequentialStream* stream, UINT buffer_size = kDefaultBufferSize);
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  // Copies up to `count` bytes and answers how many came: fewer at the end of the data or after
  // a stream failure (see Error).
  UINT Read(void* buffer, UINT count);
  // Bytes in the buffer that no Read has taken yet; reading them touches no stream.
  size_t BufferBytesLeft() const { return static_cast<size_t>(end_ - next_); }
  // The failure of a stream read, S_OK while there was none.
  HRESULT Error() const { return error_; }

 private:
  bool Fill();

  ComPtr<ISequentialStream> stream_;
  std::vector<uint8_t> buffer_;
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
  HRESULT error_ = S_OK;
};
