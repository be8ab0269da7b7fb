/*
 * Implements the automation string calls on the C heap. Each text lives in one malloc'd block
 * holding a 32-bit byte count, the bytes, and zero padding, and callers get a pointer just past
 * the count. Every allocator goes through AllocBytes and every reader steps back with BlockOf, so
 * both depend on kPrefix.
 */
#include "platform/automation/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kPrefix = sizeof(uint32_t);
// Two zero bytes end every text; one more keeps an odd byte length terminated on a unit.
constexpr size_t kTerminator = 3;

BSTR AllocBytes(const void* data, size_t bytes) {
  // Keeps the byte count within the 32-bit prefix; a larger request returns null, like a failed
  // malloc.
  if (bytes > std::numeric_limits<uint32_t>::max() - kPrefix - kTerminator) return nullptr;
  // Example: three units are 6 bytes, so the block is 4 + 6 + 3 + 1 = 14 bytes, with 6 in the
  // prefix.
  auto* block = static_cast<unsigned char*>(std::malloc(kPrefix + bytes + kTerminator + 1));
  if (block == nullptr) return nullptr;
  const uint32_t length = static_cast<uint32_t>(bytes);
  std::memcpy(block, &length, kPrefix);
  unsigned char* text = block + kPrefix;
  if (data != nullptr) {
    std::memcpy(text, data, bytes);
  } else {
    std::memset(text, 0, bytes);
  }
  std::memset(text + bytes, 0, kTerminator + 1);
  return reinterpret_cast<BSTR>(text);
}

unsigned char* BlockOf(BSTR text) { return reinterpret_cast<unsigned char*>(text) - kPrefix; }

}  // namespace

BSTR SysAllocString(LPCOLESTR text) {
  if (text == nullptr) return nullptr;
  // The length stops at the first zero unit, so text with embedded zeros must go through
  // SysAllocStringLen.
  return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<char16_t>::length(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return AllocBytes(text, static_cast<size_t>(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT length) { return AllocBytes(bytes, length); }

void SysFreeString(BSTR text) {
  if (text != nullptr) std::free(BlockOf(text));
}

UINT SysStringByteLen(BSTR text) {
  if (text == nullptr) return 0;
  uint32_t length;
  std::memcpy(&length, BlockOf(text), kPrefix);
  return length;
}

// Counts whole units only: an odd byte length of 5 gives 2.
UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

Bstr::Bstr(std::u16string_view text)
    // A length that does not fit the prefix would be cut short: hold nothing instead.
    : text_(text.size() > std::numeric_limits<UINT>::max()
                ? nullptr
                : SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}

// Copies by byte length, so odd lengths and embedded zero units survive the copy.
Bstr::Bstr(const Bstr& other)
    : text_(other.text_ ? SysAllocStringByteLen(reinterpret_cast<const char*>(other.text_),
                                                SysStringByteLen(other.text_))
                        : nullptr) {}

// Copy-and-swap: the old text leaves with `copy` and is freed when it goes. If the allocation
// fails, this object ends up holding null.
Bstr& Bstr::operator=(const Bstr& other) {
  if (this != &other) {
    Bstr copy(other);
    std::swap(text_, copy.text_);
  }
  return *this;
}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
  if (this != &other) {
    Reset();
    text_ = std::exchange(other.text_, nullptr);
  }
  return *this;
}
