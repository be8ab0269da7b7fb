/*
 * Carries out the read, write, seek and resize steps of a stream over a std::vector<uint8_t>, with
 * a 64-bit position that the caller holds and passes in on each call, and fills a STATSTG. The
 * functions change only the vector, position and outputs they are handed, so every stream that
 * keeps its bytes this way behaves the same. Too large a size and failed allocations come back as
 * STG_E_MEDIUMFULL, not as exceptions.
 */
#include "platform/storage/byte_stream_ops.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/com/task_memory.h"

namespace {

// A seek may put the position past the end (a write there grows the stream); beyond this a
// position could not be held by a buffer in this process anyway.
constexpr uint64_t kMaxSize = std::numeric_limits<ptrdiff_t>::max();

}  // namespace

HRESULT ReadFromBytes(const std::vector<uint8_t>& bytes, uint64_t* position, void* buffer,
                      ULONG size, ULONG* read) {
  if (read != nullptr) *read = 0;
  if (size == 0) return S_OK;
  if (buffer == nullptr) return STG_E_INVALIDPOINTER;
  const uint64_t end = bytes.size();
  // A position at or past the end reads 0 bytes and still succeeds. With 10 bytes, position 8 and
  // size 5, count is 2.
  const ULONG count =
      *position >= end ? 0 : static_cast<ULONG>(std::min<uint64_t>(size, end - *position));
  if (count > 0) std::memcpy(buffer, bytes.data() + *position, count);
  *position += count;
  if (read != nullptr) *read = count;
  return S_OK;
}

HRESULT WriteToBytes(std::vector<uint8_t>* bytes, uint64_t* position, const void* buffer,
                     ULONG size, ULONG* written) {
  if (written != nullptr) *written = 0;
  if (size == 0) return S_OK;
  if (buffer == nullptr) return STG_E_INVALIDPOINTER;
  // Compared against kMaxSize - size so that position + size is only computed once it is known to
  // stay within kMaxSize.
  if (*position > kMaxSize - size) return STG_E_MEDIUMFULL;
  const uint64_t end = *position + size;
  if (end > bytes->size()) {
    // vector::resize value-initialises the new bytes, so a gap between the old end and *position
    // holds zeros.
    if (HRESULT hr = ResizeBytes(bytes, end); FAILED(hr)) return hr;
  }
  std::memcpy(bytes->data() + *position, buffer, size);
  *position = end;
  if (written != nullptr) *written = size;
  return S_OK;
}

HRESULT SeekInBytes(uint64_t size, uint64_t* position, LARGE_INTEGER move, DWORD origin,
                    ULARGE_INTEGER* new_position) {
  int64_t base = 0;
  switch (origin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<int64_t>(*position); break;
    case STREAM_SEEK_END: base = static_cast<int64_t>(size); break;
    default: return STG_E_INVALIDFUNCTION;
  }
  int64_t target = 0;
  // A move that overflows int64, lands before the start or lands above kMaxSize is refused here,
  // before *position is touched.
  if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0 ||
      static_cast<uint64_t>(target) > kMaxSize) {
    return STG_E_INVALIDFUNCTION;
  }
  *position = static_cast<uint64_t>(target);
  if (new_position != nullptr) new_position->QuadPart = *position;
  return S_OK;
}

HRESULT ResizeBytes(std::vector<uint8_t>* bytes, uint64_t size) {
  if (size > kMaxSize) return STG_E_MEDIUMFULL;
  try {
    bytes->resize(static_cast<size_t>(size));
  } catch (const std::exception&) {  // bad_alloc or length_error
    return STG_E_MEDIUMFULL;
  }
  return S_OK;
}

HRESULT FillStat(std::u16string_view name, DWORD type, uint64_t size, DWORD mode, DWORD flags,
                 STATSTG* stat) {
  if (stat == nullptr) return STG_E_INVALIDPOINTER;
  if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
  *stat = STATSTG{};
  if (flags == STATFLAG_DEFAULT) {
    const size_t bytes = name.size() * sizeof(OLECHAR);
    // One OLECHAR more for the terminator, so an empty name still gets a valid one-unit string.
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes + sizeof(OLECHAR)));
    if (copy == nullptr) return STG_E_INSUFFICIENTMEMORY;
    if (bytes > 0) std::memcpy(copy, name.data(), bytes);
    copy[name.size()] = u'\0';
    stat->pwcsName = copy;
  }
  stat->type = type;
  stat->cbSize.QuadPart = size;
  stat->grfMode = mode;
  return S_OK;
}
