/*
 * Shows the two system-modal boxes of a password change: a warning with the caller's text under
 * the password caption, and a fixed success message.
 */
#include "manager/password_change_boxes.h"

#include "module/resource_strings.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

void ShowPasswordChangeWarning(HWND owner, const std::string& text) {
  MessageBox(owner, text, LoadResourceString(IDS_PASSWORD_CAPTION),
             MB_OK | MB_SYSTEMMODAL | MB_ICONWARNING);
}

void ShowPasswordChangeDone(HWND owner) {
  MessageBox(owner, LoadResourceString(IDS_PASSWORD_CHANGE_DONE),
             LoadResourceString(IDS_NEW_PASSWORD_CAPTION), MB_OK | MB_SYSTEMMODAL);
}
