/*
 * Holds a secret string and wipes its whole buffer through WipeText, on destruction or on request.
 */
#include "platform/text/secret_text.h"

#include <utility>

SecretText::SecretText() = default;

SecretText::SecretText(std::string given) : text(std::move(given)) {}

SecretText::~SecretText() { Wipe(); }

void SecretText::Wipe() { WipeText(&text); }
