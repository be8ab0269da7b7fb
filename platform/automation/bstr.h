// BSTR: a 32-bit byte length stored just before the text, UTF-16 units, and one zero unit
// after them. Embedded zero units are part of the text; a null BSTR is an empty text.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/com/types.h"

BSTR SysAllocString(LPCOLESTR text);
// `text` may be null: the units are then zero.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// `bytes` may be null: the bytes are then zero. An odd byte length is kept as given.
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

// Owns one BSTR and frees it when it goes.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::u16string_view text);
  explicit Bstr(const char16_t* text) : text_(SysAllocString(text)) {}
  Bstr(const Bstr& other);
  Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr& operator=(const Bstr& other);
  Bstr& operator=(Bstr&& other) noexcept;

  // Takes ownership of a BSTR the caller allocated.
  static Bstr Attach(BSTR text) {
    Bstr b;
    b.text_ = text;
    return b;
  }
  [[nodiscard]] BSTR Detach() { return std::exchange(text_, nullptr); }
  // Frees what is held and gives the slot for an [out] argument.
  BSTR* Out() {
    Reset();
    return &text_;
  }
  void Reset() { SysFreeString(std::exchange(text_, nullptr)); }

  BSTR Get() const { return text_; }
  UINT Length() const { return SysStringLen(text_); }
  bool IsNull() const { return text_ == nullptr; }
  std::u16string_view View() const { return {text_ ? text_ : u"", Length()}; }

 private:
  BSTR text_ = nullptr;
};
