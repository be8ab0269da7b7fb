// One text field of a user record as UTF-8, for what the signature prompts show and compare:
// `UserText(user, &IZARACUserObj::get_SecureLoginName)`. A field that cannot be read is empty.
#pragma once

#include <string>

#include "idl/zar_ac_user_obj.h"

std::string UserText(IZARACUserObj* user, HRESULT (IZARACUserObj::*getter)(BSTR*));
