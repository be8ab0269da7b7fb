#include "tests/support/kept_stream_bytes.h"

#include <new>

#include "util/coding.h"

namespace {

// No document stream holds more.
constexpr size_t kMaxStreamBytes = 0x7FFFFFFF;
constexpr ULONG kChunkBytes = 64 * 1024;

}  // namespace

HRESULT KeptStreamBytes::Load(IStream* stream) {
  if (stream == nullptr) return E_POINTER;
  uint64_t expected = 0;
  if (HRESULT hr = StreamBytesLeft(stream, &expected); FAILED(hr)) return hr;
  if (expected > kMaxStreamBytes) return STG_E_DOCFILECORRUPT;
  std::string read_so_far;
  char chunk[kChunkBytes];
  try {
    // The size only bounds the loop: the buffer grows with the bytes that arrive, and a stream
    // that ends early or runs on past its size is a read fault, never a shorter or longer copy.
    for (;;) {
      ULONG read = 0;
      if (HRESULT hr = stream->Read(chunk, kChunkBytes, &read); FAILED(hr)) return hr;
      if (read == 0) break;
      if (read > kChunkBytes || read > expected - read_so_far.size()) return STG_E_READFAULT;
      read_so_far.append(chunk, read);
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (read_so_far.size() != expected) return STG_E_READFAULT;
  bytes_ = std::move(read_so_far);
  loaded_ = true;
  return S_OK;
}

HRESULT KeptStreamBytes::Save(ISequentialStream* stream, std::string_view empty_form) const {
  if (stream == nullptr) return E_POINTER;
  const std::string_view bytes = loaded_ ? std::string_view(bytes_) : empty_form;
  return WriteExactly(stream, bytes.data(), static_cast<ULONG>(bytes.size()));
}

ULONG KeptStreamBytes::SaveSize(std::string_view empty_form) const {
  return static_cast<ULONG>(loaded_ ? bytes_.size() : empty_form.size());
}
