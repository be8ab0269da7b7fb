// What the host's result codes mean, for messages: a short text and then the code, e.g.
// "the stored data is damaged (0x80030109)". One table serves every command; where a code
// stands for two causes the text names both.
#pragma once

#include <string>

#include "platform/com/types.h"

std::string ResultText(HRESULT hr);
