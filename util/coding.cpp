#include "util/coding.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>

#include "platform/automation/bstr.h"
#include "platform/com/task_memory.h"

HRESULT ReadExactly(ISequentialStream* stream, void* buffer, ULONG size) {
  if (stream == nullptr || (buffer == nullptr && size > 0)) return E_POINTER;
  ULONG read = 0;
  if (HRESULT hr = stream->Read(buffer, size, &read); FAILED(hr)) return hr;
  return read == size ? S_OK : STG_E_READFAULT;
}

HRESULT WriteExactly(ISequentialStream* stream, const void* buffer, ULONG size) {
  if (stream == nullptr || (buffer == nullptr && size > 0)) return E_POINTER;
  ULONG written = 0;
  if (HRESULT hr = stream->Write(buffer, size, &written); FAILED(hr)) return hr;
  return written == size ? S_OK : STG_E_WRITEFAULT;
}

HRESULT StreamBytesLeft(IStream* stream, uint64_t* left) {
  if (stream == nullptr || left == nullptr) return E_POINTER;
  STATSTG stat{};
  if (HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME); FAILED(hr)) return hr;
  CoTaskMemFree(stat.pwcsName);  // in case a stream names itself although not asked to
  ULARGE_INTEGER position{};
  if (HRESULT hr = stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position); FAILED(hr)) {
    return hr;
  }
  const uint64_t size = stat.cbSize.QuadPart;
  *left = position.QuadPart < size ? size - position.QuadPart : 0;
  return S_OK;
}

// Stream strings are read into and written from BSTRs as they are, unit by unit in memory.
static_assert(std::endian::native == std::endian::little, "stream strings assume little-endian");

namespace {

// Reads N bytes into a local buffer first, so that the caller's variable changes only when the
// whole value came.
template <typename T, size_t N, typename Decode>
HRESULT ReadFixed(ISequentialStream* stream, T* value, Decode decode) {
  if (value == nullptr) return E_POINTER;
  uint8_t buffer[N];
  if (HRESULT hr = ReadExactly(stream, buffer, N); FAILED(hr)) return hr;
  *value = decode(buffer);
  return S_OK;
}

}  // namespace

HRESULT ReadU16(ISequentialStream* stream, uint16_t* value) {
  return ReadFixed<uint16_t, 2>(stream, value, DecodeFixed16);
}
HRESULT ReadI16(ISequentialStream* stream, int16_t* value) {
  return ReadFixed<int16_t, 2>(
      stream, value, [](const uint8_t* b) { return static_cast<int16_t>(DecodeFixed16(b)); });
}
HRESULT ReadU32(ISequentialStream* stream, uint32_t* value) {
  return ReadFixed<uint32_t, 4>(stream, value, DecodeFixed32);
}
HRESULT ReadI32(ISequentialStream* stream, int32_t* value) {
  return ReadFixed<int32_t, 4>(
      stream, value, [](const uint8_t* b) { return static_cast<int32_t>(DecodeFixed32(b)); });
}
HRESULT ReadDouble(ISequentialStream* stream, double* value) {
  return ReadFixed<double, 8>(
      stream, value, [](const uint8_t* b) { return std::bit_cast<double>(DecodeFixed64(b)); });
}
HRESULT ReadVariantBool(ISequentialStream* stream, VARIANT_BOOL* value) {
  return ReadI16(stream, value);
}
HRESULT ReadGuid(ISequentialStream* stream, GUID* value) {
  return ReadFixed<GUID, kGuidByteLength>(stream, value, GuidFromBytes);
}

HRESULT WriteU16(ISequentialStream* stream, uint16_t value) {
  uint8_t buffer[2];
  EncodeFixed16(buffer, value);
  return WriteExactly(stream, buffer, sizeof buffer);
}
HRESULT WriteI16(ISequentialStream* stream, int16_t value) {
  return WriteU16(stream, static_cast<uint16_t>(value));
}
HRESULT WriteU32(ISequentialStream* stream, uint32_t value) {
  uint8_t buffer[4];
  EncodeFixed32(buffer, value);
  return WriteExactly(stream, buffer, sizeof buffer);
}
HRESULT WriteI32(ISequentialStream* stream, int32_t value) {
  return WriteU32(stream, static_cast<uint32_t>(value));
}
HRESULT WriteDouble(ISequentialStream* stream, double value) {
  uint8_t buffer[8];
  EncodeFixed64(buffer, std::bit_cast<uint64_t>(value));
  return WriteExactly(stream, buffer, sizeof buffer);
}
HRESULT WriteVariantBool(ISequentialStream* stream, VARIANT_BOOL value) {
  return WriteI16(stream, value);
}
HRESULT WriteGuid(ISequentialStream* stream, const GUID& value) {
  uint8_t buffer[kGuidByteLength];
  GuidToBytes(value, buffer);
  return WriteExactly(stream, buffer, sizeof buffer);
}

HRESULT ReadStreamString(IStream* stream, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  uint32_t count = 0;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
  if (count == 0) {
    *value = nullptr;
    return S_OK;
  }
  if (count % 2 != 0) return STG_E_DOCFILECORRUPT;
  // The count is checked against what the stream holds before anything is allocated, so a
  // damaged count cannot ask for gigabytes.
  uint64_t left = 0;
  if (HRESULT hr = StreamBytesLeft(stream, &left); FAILED(hr)) return hr;
  if (count > left) return STG_E_DOCFILECORRUPT;

  const UINT units = count / 2 - 1;
  BSTR text = SysAllocStringLen(nullptr, units);
  if (text == nullptr) return E_OUTOFMEMORY;
  // One read brings the units and the stored terminator, which lands on the BSTR's own
  // terminator slot; it must be zero, or the framing is damaged.
  HRESULT hr = ReadExactly(stream, text, count);
  if (SUCCEEDED(hr) && text[units] != 0) hr = STG_E_DOCFILECORRUPT;
  if (FAILED(hr)) {
    SysFreeString(text);
    return hr;
  }
  *value = text;
  return S_OK;
}

uint64_t StreamStringBytes(uint64_t units) { return 4 + (units + 1) * sizeof(OLECHAR); }

uint64_t StreamStringSize(BSTR value) {
  return value == nullptr ? 4 : StreamStringBytes(SysStringLen(value));
}

HRESULT WriteStreamString(ISequentialStream* stream, BSTR value) {
  if (value == nullptr) return WriteU32(stream, 0);
  const uint64_t units = SysStringLen(value);
  const uint64_t count = (units + 1) * sizeof(OLECHAR);
  if (count > UINT32_MAX - 4) return E_INVALIDARG;
  // One write for the whole string, so a stream that takes part of it is one short write.
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[4 + count]);
  if (!buffer) return E_OUTOFMEMORY;
  EncodeFixed32(buffer.get(), static_cast<uint32_t>(count));
  std::memcpy(buffer.get() + 4, value, units * sizeof(OLECHAR));
  EncodeFixed16(buffer.get() + 4 + units * sizeof(OLECHAR), 0);
  return WriteExactly(stream, buffer.get(), static_cast<ULONG>(4 + count));
}
