#include "platform/storage/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "platform/com/com_object.h"
#include "platform/com/task_memory.h"

namespace {

// Private to this file: lets GetMemoryStreamBytes recognise a memory stream behind an IStream.
struct IMemoryStreamBytes : IUnknown {
  GATRIX_IID(0x2B898D96, 0x57C5, 0x4E36, 0x8F, 0xF9, 0x83, 0x15, 0xE6, 0x88, 0x30, 0x55);
  virtual const std::vector<uint8_t>& Bytes() const = 0;
};

// A seek may put the position past the end (a write there grows the stream); beyond this a
// position could not be held by a buffer in this process anyway.
constexpr uint64_t kMaxSize = std::numeric_limits<ptrdiff_t>::max();

class MemoryStream : public ComObject<MemoryStream, IStream, Also<IStream, ISequentialStream>,
                                      IMemoryStreamBytes> {
 public:
  HRESULT Init(const void* data, size_t size, LPCOLESTR name) {
    try {
      if (size > 0)
        bytes_.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
      if (name != nullptr) name_ = name;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (read != nullptr) *read = 0;
    if (size == 0) return S_OK;
    if (buffer == nullptr) return STG_E_INVALIDPOINTER;
    const uint64_t end = bytes_.size();
    const ULONG count =
        position_ >= end ? 0 : static_cast<ULONG>(std::min<uint64_t>(size, end - position_));
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (read != nullptr) *read = count;
    return S_OK;
  }

  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (written != nullptr) *written = 0;
    if (size == 0) return S_OK;
    if (buffer == nullptr) return STG_E_INVALIDPOINTER;
    if (position_ > kMaxSize - size) return STG_E_MEDIUMFULL;
    const uint64_t end = position_ + size;
    if (end > bytes_.size()) {
      // Bytes between the old end and the position (after a seek past the end) read as zero.
      if (HRESULT hr = Resize(end); FAILED(hr)) return hr;
    }
    std::memcpy(bytes_.data() + position_, buffer, size);
    position_ = end;
    if (written != nullptr) *written = size;
    return S_OK;
  }

  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override {
    int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = static_cast<int64_t>(position_); break;
      case STREAM_SEEK_END: base = static_cast<int64_t>(bytes_.size()); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    int64_t target = 0;
    // A position before the start is refused and the stream keeps its position.
    if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0 ||
        static_cast<uint64_t>(target) > kMaxSize) {
      return STG_E_INVALIDFUNCTION;
    }
    position_ = static_cast<uint64_t>(target);
    if (new_position != nullptr) new_position->QuadPart = position_;
    return S_OK;
  }

  HRESULT SetSize(ULARGE_INTEGER new_size) override {
    if (new_size.QuadPart > kMaxSize) return STG_E_MEDIUMFULL;
    return Resize(new_size.QuadPart);
  }

  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  // Writes reach the buffer at once: there is nothing to commit and nothing to revert to.
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }

  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    if (stat == nullptr) return STG_E_INVALIDPOINTER;
    if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
    *stat = STATSTG{};
    if (flags == STATFLAG_DEFAULT) {
      const size_t bytes = (name_.size() + 1) * sizeof(OLECHAR);
      auto* name = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
      if (name == nullptr) return STG_E_INSUFFICIENTMEMORY;
      std::memcpy(name, name_.c_str(), bytes);
      stat->pwcsName = name;
    }
    stat->type = STGTY_STREAM;
    stat->cbSize.QuadPart = bytes_.size();
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

  HRESULT Clone(IStream** copy) override {
    if (copy != nullptr) *copy = nullptr;
    return E_NOTIMPL;
  }

  const std::vector<uint8_t>& Bytes() const override { return bytes_; }

 private:
  HRESULT Resize(uint64_t size) {
    try {
      bytes_.resize(static_cast<size_t>(size));
    } catch (const std::exception&) {  // bad_alloc or length_error
      return STG_E_MEDIUMFULL;
    }
    return S_OK;
  }

  std::vector<uint8_t> bytes_;
  uint64_t position_ = 0;
  std::u16string name_;
};

}  // namespace

HRESULT CreateMemoryStream(const void* data, size_t size, IStream** out, LPCOLESTR name) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (data == nullptr && size > 0) return E_INVALIDARG;
  ComPtr<MemoryStream> stream;
  if (HRESULT hr = MemoryStream::CreateObject(&stream); FAILED(hr)) return hr;
  if (HRESULT hr = stream->Init(data, size, name); FAILED(hr)) return hr;
  *out = static_cast<IStream*>(stream.Detach());
  return S_OK;
}

HRESULT GetMemoryStreamBytes(IStream* stream, std::vector<uint8_t>* bytes) {
  if (stream == nullptr || bytes == nullptr) return E_POINTER;
  ComPtr<IMemoryStreamBytes> memory;
  if (FAILED(ComQuery(stream, &memory))) return E_INVALIDARG;
  try {
    *bytes = memory->Bytes();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
