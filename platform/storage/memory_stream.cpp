/*
 * Keeps a stream's bytes in a vector with one position that Read, Write and Seek share, and leaves
 * the byte work to the helpers of byte_stream_ops.h. CreateMemoryStream builds and fills a stream.
 * GetMemoryStreamBytes recognises one behind an IStream by querying the private interface
 * MemoryStream implements, then copies its vector. Copying to another stream, locking and cloning
 * answer E_NOTIMPL.
 */
#include "platform/storage/memory_stream.h"

#include <new>
#include <string>

#include "platform/com/com_object.h"
#include "platform/storage/byte_stream_ops.h"

namespace {

// Private to this file: lets GetMemoryStreamBytes recognise a memory stream behind an IStream.
struct IMemoryStreamBytes : IUnknown {
  GATRIX_IID(0x2B898D96, 0x57C5, 0x4E36, 0x8F, 0xF9, 0x83, 0x15, 0xE6, 0x88, 0x30, 0x55);
  virtual const std::vector<uint8_t>& Bytes() const = 0;
};

class MemoryStream : public ComObject<MemoryStream, IStream, Also<IStream, ISequentialStream>,
                                      IMemoryStreamBytes> {
 public:
  HRESULT Init(const void* data, size_t size, LPCOLESTR name) {
    try {
      // With size 0 the copy is skipped, since `data` may then be null.
      if (size > 0)
        bytes_.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
      // Without a name, name_ stays empty and that is what Stat reports.
      if (name != nullptr) name_ = name;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    return ReadFromBytes(bytes_, &position_, buffer, size, read);
  }
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    return WriteToBytes(&bytes_, &position_, buffer, size, written);
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* new_position) override {
    return SeekInBytes(bytes_.size(), &position_, move, origin, new_position);
  }
  HRESULT SetSize(ULARGE_INTEGER new_size) override {
    return ResizeBytes(&bytes_, new_size.QuadPart);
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
    return FillStat(name_, STGTY_STREAM, bytes_.size(), STGM_READWRITE, flags, stat);
  }

  HRESULT Clone(IStream** copy) override {
    // Nulls the out pointer so a caller never reads an uninitialised value after the failure.
    if (copy != nullptr) *copy = nullptr;
    return E_NOTIMPL;
  }

  const std::vector<uint8_t>& Bytes() const override { return bytes_; }

 private:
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
  // Any failure of the query, such as a stream of another kind, is answered as E_INVALIDARG.
  if (FAILED(ComQuery(stream, &memory))) return E_INVALIDARG;
  // Copying the vector may throw bad_alloc, which has to become an HRESULT.
  try {
    *bytes = memory->Bytes();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
