// The form in which a user's password is kept in the "Users" stream: the password's UTF-16 units
// enciphered two 32-bit words to a block, then cut at the first zero unit, because the stream
// keeps it as a string. A password whose enciphered form holds a zero unit therefore does not
// read back; StoredPasswordReadsBack finds such a password before it is stored.
#pragma once

#include <cstdint>

#include "platform/automation/bstr.h"

// Enciphers (`encipher` true) or deciphers `text` (null is the empty text) into `*out`, a new
// string that is never null. False, with `*out` untouched, when the cipher or an allocation fails.
bool TransformStoredPassword(BSTR text, bool encipher, Bstr* out);

// The bytes the stream string of `password`'s stored form takes at most. The cipher runs over as
// many 32-bit words as the text has units, rounded up to even, and the cut form holds at most the
// two units of each.
uint64_t StoredPasswordSizeMax(BSTR password);

// Whether `password`, enciphered, cut and deciphered as a save and a load would, comes back unit
// for unit. False too when the cipher fails.
bool StoredPasswordReadsBack(BSTR password);
