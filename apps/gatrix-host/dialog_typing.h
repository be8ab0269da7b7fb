// How the host types a command's values into a dialog's edits for the user: a value that is not
// UTF-8 text, or that the edit would cut at its limit, is refused rather than typed, so that a
// shortened value is never taken as if it had been given.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

// Types `text` into the edit `id`; false with `*problem` saying why (naming the field `what`)
// when the edit did not take all of it.
bool TypeWhole(Dialog& dialog, UINT id, const std::string& text, const char* what,
               std::string* problem);
