/*
 * This dialog adds no controls to the shared ones. Its template id is its only difference, and OK
 * goes straight to the password check.
 */
#include "manager/verify_password_dialog.h"

#include <utility>

VerifyPasswordDlg::VerifyPasswordDlg(std::string prompt, std::string user_name,
                                     std::string authority, IZARGatrix* manager, HWND parent)
    : VerifyDlgBase(kTemplateId, std::move(prompt), std::move(user_name), std::move(authority),
                    manager, parent) {}
