/*
 * Serves an in-memory IStream over a DocumentStreamData that a stream object shares with its
 * clones: each object keeps its own mode and position, while the bytes, the reverted flag and the
 * open-object count are shared. Create raises open_objects and FinalRelease lowers it, so the
 * count tracks live objects on the data. Once the data is marked reverted, most calls answer
 * STG_E_REVERTED. Growth goes through Write or Resize, both capped at kMaxDocumentStreamSize, and
 * every successful non-empty write is counted by the test hook.
 */
#include "host/store_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host/store_test_hooks.h"
#include "platform/automation/utf.h"
#include "platform/com/task_memory.h"

// The out pointer is cleared first so a caller sees null on any failure.
HRESULT DocumentStream::Create(std::shared_ptr<DocumentStreamData> data, DWORD mode,
                               IStream** stream) {
  *stream = nullptr;
  ComPtr<DocumentStream> created;
  if (HRESULT hr = CreateObject(&created); FAILED(hr)) return hr;
  created->data_ = std::move(data);
  created->mode_ = mode;
  ++created->data_->open_objects;
  *stream = created.Detach();
  return S_OK;
}

void DocumentStream::FinalRelease() {
  // Pairs with the increment in Create; objects without data leave the count alone.
  if (data_) --data_->open_objects;
}

HRESULT DocumentStream::Read(void* buffer, ULONG size, ULONG* read) {
  if (read) *read = 0;
  if (data_->reverted) return STG_E_REVERTED;
  if (buffer == nullptr && size != 0) return STG_E_INVALIDPOINTER;
  const uint64_t length = data_->bytes.size();
  // A Seek may leave the position past the end: then nothing is read and S_OK comes back with 0.
  // Example: length 10, position 8, size 5 gives count 2.
  const uint64_t count = position_ >= length ? 0 : std::min<uint64_t>(size, length - position_);
  if (count != 0) std::memcpy(buffer, data_->bytes.data() + position_, count);
  position_ += count;
  if (read) *read = static_cast<ULONG>(count);
  return S_OK;
}

HRESULT DocumentStream::Write(const void* buffer, ULONG size, ULONG* written) {
  if (written) *written = 0;
  if (data_->reverted) return STG_E_REVERTED;
  // The low two mode bits hold the access; STGM_READ is 0 there, so STGM_WRITE and STGM_READWRITE
  // both pass.
  if ((mode_ & 0x3) == STGM_READ) return STG_E_ACCESSDENIED;
  if (buffer == nullptr && size != 0) return STG_E_INVALIDPOINTER;
  if (size == 0) return S_OK;
  const uint64_t end = position_ + size;
  std::vector<uint8_t>& bytes = data_->bytes;
  const auto* from = static_cast<const uint8_t*>(buffer);
  if (position_ == bytes.size()) {
    // A save writes its stream front to back in small pieces: appended, without filling the
    // new end with zeros first.
    if (end > kMaxDocumentStreamSize) return STG_E_MEDIUMFULL;
    try {
      bytes.insert(bytes.end(), from, from + size);
    } catch (const std::bad_alloc&) {
      return STG_E_INSUFFICIENTMEMORY;
    }
  } else {
    if (end > bytes.size()) {
      // Writing after a seek past the end zero-fills the gap. Example: 4 bytes, position 10, 3
      // written: resized to 13, bytes 4 to 9 are zero.
      if (HRESULT hr = Resize(end); FAILED(hr)) return hr;
    }
    std::memcpy(bytes.data() + position_, from, size);
  }
  position_ = end;
  if (written) *written = size;
  CountStreamWriteForTests();
  return S_OK;
}

HRESULT DocumentStream::Resize(uint64_t size) {
  if (size > kMaxDocumentStreamSize) return STG_E_MEDIUMFULL;
  try {
    data_->bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  return S_OK;
}

HRESULT DocumentStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) {
  if (data_->reverted) return STG_E_REVERTED;
  int64_t base = 0;
  switch (origin) {
    case STREAM_SEEK_SET:
      base = 0;
      break;
    case STREAM_SEEK_CUR:
      base = static_cast<int64_t>(position_);
      break;
    case STREAM_SEEK_END:
      base = static_cast<int64_t>(data_->bytes.size());
      break;
    default:
      return STG_E_INVALIDFUNCTION;
  }
  // Both terms are at most 2^31 in size or a caller's 64-bit value: check before adding.
  const int64_t offset = move.QuadPart;
  // Only a result below 0 or above INT64_MAX is refused; a position beyond the end is allowed.
  if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base)) {
    return STG_E_INVALIDFUNCTION;
  }
  position_ = static_cast<uint64_t>(base + offset);
  if (new_position) new_position->QuadPart = position_;
  return S_OK;
}

HRESULT DocumentStream::SetSize(ULARGE_INTEGER new_size) {
  if (data_->reverted) return STG_E_REVERTED;
  if ((mode_ & 0x3) == STGM_READ) return STG_E_ACCESSDENIED;
  return Resize(new_size.QuadPart);
}

HRESULT DocumentStream::CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                               ULARGE_INTEGER* written) {
  if (read) read->QuadPart = 0;
  if (written) written->QuadPart = 0;
  if (data_->reverted) return STG_E_REVERTED;
  if (target == nullptr) return STG_E_INVALIDPOINTER;
  const uint64_t length = data_->bytes.size();
  // Clamped like Read: nothing is copied from at or past the end.
  const uint64_t count =
      position_ >= length ? 0 : std::min<uint64_t>(size.QuadPart, length - position_);
  // The copy is taken first: the target may be this stream's clone.
  std::vector<uint8_t> chunk;
  try {
    chunk.assign(data_->bytes.begin() + static_cast<ptrdiff_t>(position_),
                 data_->bytes.begin() + static_cast<ptrdiff_t>(position_ + count));
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  // The position and read count advance before the target writes, so written may be less than read
  // when the target fails or takes less.
  position_ += count;
  if (read) read->QuadPart = count;
  ULONG done = 0;
  HRESULT hr = count == 0 ? S_OK : target->Write(chunk.data(), static_cast<ULONG>(count), &done);
  if (written) written->QuadPart = done;
  return hr;
}

// The document is transacted as a whole; a stream has nothing of its own to commit or revert.
HRESULT DocumentStream::Commit(DWORD) { return data_->reverted ? STG_E_REVERTED : S_OK; }
HRESULT DocumentStream::Revert() { return data_->reverted ? STG_E_REVERTED : S_OK; }

// Region locks are not offered; both calls always fail.
HRESULT DocumentStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}
HRESULT DocumentStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT DocumentStream::Stat(STATSTG* stat, DWORD flags) {
  if (stat == nullptr) return STG_E_INVALIDPOINTER;
  if (data_->reverted) return STG_E_REVERTED;
  if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
  *stat = STATSTG{};
  stat->type = STGTY_STREAM;
  stat->cbSize.QuadPart = data_->bytes.size();
  stat->grfMode = mode_;
  if (flags == STATFLAG_DEFAULT) {
    const std::u16string name = Utf8ToUtf16(data_->name);
    auto* text = static_cast<OLECHAR*>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (text == nullptr) return STG_E_INSUFFICIENTMEMORY;
    std::copy(name.begin(), name.end(), text);
    text[name.size()] = 0;
    stat->pwcsName = text;
  }
  return S_OK;
}

HRESULT DocumentStream::Clone(IStream** copy) {
  if (copy == nullptr) return STG_E_INVALIDPOINTER;
  *copy = nullptr;
  if (data_->reverted) return STG_E_REVERTED;
  // The clone shares data_ through Create, raising open_objects; it copies only the position, so
  // writes through either object show in both.
  if (HRESULT hr = Create(data_, mode_, copy); FAILED(hr)) return hr;
  static_cast<DocumentStream*>(*copy)->position_ = position_;
  return S_OK;
}
