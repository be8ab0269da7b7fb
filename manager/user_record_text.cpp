/*
 * Reads one BSTR field of a user record through a member-function pointer and converts it to
 * UTF-8. The result is empty for a null user or a failing getter.
 */
#include "manager/user_record_text.h"

#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"

std::string UserText(IZARACUserObj* user, HRESULT (IZARACUserObj::*getter)(BSTR*)) {
  Bstr value;
  if (user == nullptr || FAILED((user->*getter)(value.Out()))) return {};
  return Utf8FromBstr(value.Get());
}
