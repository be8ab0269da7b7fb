// Shared pieces of the permission-set tests: the language library loaded as the extension's
// resources (the sets load their texts and the administrators group's name from it), a test
// owner node that names its group, and stream bytes written out field by field.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/zar_ac_perms_sink.h"
#include "module/extension_module.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/modules/module.h"
#include "platform/storage/memory_stream.h"
#include "tests/module/extension_language.h"
#include "tests/support/bin_path.h"

namespace perms_test {

using LanguageLibrary = ExtensionLanguage;

// The permission-set node a set is attached to.
class TestParent : public ComObject<TestParent, IZARACPermsSink> {
 public:
  std::u16string group = u"Engineers";
  HRESULT GetGroupName(BSTR* name) override {
    *name = SysAllocString(group.c_str());
    return S_OK;
  }
};

// Little-endian record bytes, appended field by field.
class Bytes {
 public:
  Bytes& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes& U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
  }
  // A stream string: byte count with the terminator, UTF-16 units, terminator.
  Bytes& Text(std::u16string_view text) {
    U32(static_cast<uint32_t>((text.size() + 1) * 2));
    for (char16_t c : text) U16(c);
    return U16(0);
  }
  const std::vector<uint8_t>& get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

inline ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf()), S_OK);
  return stream;
}

}  // namespace perms_test
