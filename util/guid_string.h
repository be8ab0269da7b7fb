// A new GUID as text: 36 lower-case hex digits and dashes, without braces.
#pragma once

#include <string>

#include "platform/com/guid.h"

inline constexpr LONG RPC_S_OK = 0;
inline constexpr LONG RPC_S_UUID_NO_ADDRESS = 1739;

// Makes a GUID (into `guid` when given) and its text. RPC_S_OK, or RPC_S_UUID_NO_ADDRESS with
// the text unchanged when no GUID could be made.
LONG NewGuidString(std::string* text, GUID* guid);
