#include "users_groups/stored_password.h"

#include <cstdint>
#include <memory>
#include <new>

#include "users_groups/user_password_settings.h"
#include "util/coding.h"
#include "util/password_cipher.h"

bool TransformStoredPassword(BSTR text, bool encipher, Bstr* out) {
  const size_t length = SysStringLen(text);
  // Whole blocks: the words after the text and its terminator are zero padding.
  const size_t words = length + (length % 2);
  if (words > static_cast<size_t>(INT32_MAX) - 1) return false;
  std::unique_ptr<uint32_t[]> buffer(new (std::nothrow) uint32_t[words + 1]());
  if (!buffer) return false;
  // Unit 2k is the low half of word k, unit 2k + 1 its high half.
  for (size_t i = 0; i < length; ++i) {
    buffer[i / 2] |= static_cast<uint32_t>(text[i]) << (16 * (i % 2));
  }
  if (PasswordCipher(buffer.get(), static_cast<int32_t>(words), UserPasswordKey,
                     encipher ? 1 : 0) == 0) {
    return false;
  }
  const auto unit = [&](size_t i) {
    return static_cast<char16_t>(buffer[i / 2] >> (16 * (i % 2)));
  };
  // The last word stays zero, so the scan always ends inside the buffer.
  size_t units = 0;
  while (unit(units) != 0) ++units;
  std::unique_ptr<char16_t[]> result(new (std::nothrow) char16_t[units + 1]);
  if (!result) return false;
  for (size_t i = 0; i < units; ++i) result[i] = unit(i);
  BSTR made = SysAllocStringLen(result.get(), static_cast<UINT>(units));
  if (made == nullptr) return false;
  *out = Bstr::Attach(made);
  return true;
}

uint64_t StoredPasswordSizeMax(BSTR password) {
  const uint64_t length = SysStringLen(password);
  return StreamStringBytes(2 * (length + length % 2));
}

bool StoredPasswordReadsBack(BSTR password) {
  Bstr stored, read;
  if (!TransformStoredPassword(password, true, &stored) ||
      !TransformStoredPassword(stored.Get(), false, &read)) {
    return false;
  }
  return read.View() == std::u16string_view(password ? password : u"", SysStringLen(password));
}
