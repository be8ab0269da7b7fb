// The bytes a test double of a list or of the settings read from its stream, kept so that its
// save writes them back unchanged: a manager test that loads and saves a data set through the
// doubles loses nothing stored. A double that loaded nothing writes the empty form of its stream.
#pragma once

#include <string>
#include <string_view>

#include "platform/storage/stream.h"

class KeptStreamBytes {
 public:
  // Reads every byte from the stream's position to its end, in chunks, and keeps them only when
  // exactly the rest that the stream reports was read. A failure answers the stream's result,
  // STG_E_READFAULT (it ended early or ran on) or STG_E_DOCFILECORRUPT (longer than any
  // document stream), and leaves what was kept before.
  HRESULT Load(IStream* stream);
  // Writes the kept bytes, or `empty_form` when nothing was loaded.
  HRESULT Save(ISequentialStream* stream, std::string_view empty_form) const;
  // The number of bytes Save writes.
  ULONG SaveSize(std::string_view empty_form) const;

 private:
  bool loaded_ = false;
  std::string bytes_;
};
