// The boxes of a password change: a refusal is a system-modal warning under the password
// caption; the one success box carries the new-password caption and no icon.
#pragma once

#include <string>

#include "hostapi/handles.h"

void ShowPasswordChangeWarning(HWND owner, const std::string& text);
void ShowPasswordChangeDone(HWND owner);
