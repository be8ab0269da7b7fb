// The small types that the user-interface functions take: an opaque window handle, the item data
// of list entries, and the text argument that accepts a C string (null is empty) or a std::string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/types.h"

// Windows exist only as dialogs held by the presenter; a handle is never dereferenced by callers.
struct HWND__;
using HWND = HWND__*;

using DWORD_PTR = uintptr_t;
using INT_PTR = intptr_t;

// Texts are UTF-8. Windows callers pass null for "no caption", so a null C string is empty here.
// Only a parameter type: it borrows the caller's text for the length of the call.
class UiText {
 public:
  UiText(const char* text) : view_(text ? text : "") {}
  UiText(std::string_view text) : view_(text) {}
  UiText(const std::string& text) : view_(text) {}
  std::string_view view() const { return view_; }
  std::string str() const { return std::string(view_); }

 private:
  std::string_view view_;
};
