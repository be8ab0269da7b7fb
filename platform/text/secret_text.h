// Text that held a secret, a password typed or read, and must not linger in freed memory: the
// one wipe for every such buffer, and SecretText, which wipes its text when it goes.
#pragma once

#include <string.h>

#include <string>

// Zeroes the whole buffer of `text`, not only the text now in it (an edit's earlier, longer text
// may still be behind the end), and empties it. explicit_bzero is never left out as a store to
// memory that is not read again.
template <typename Text>
void WipeText(Text* text) {
  text->resize(text->capacity());
  if (!text->empty()) explicit_bzero(text->data(), text->size() * sizeof(text->front()));
  text->clear();
}

struct SecretText {
  SecretText();
  explicit SecretText(std::string given);
  ~SecretText();
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  void Wipe();

  std::string text;
};
