#include "manager/nt_account_dialog.h"

#include <utility>

#include "platform/ui/message_box.h"

namespace {

// The dialog is not built yet: the user is taken to have cancelled it.
int CancelledDialog(std::u16string_view, std::u16string_view, std::u16string_view,
                    NtAccountChoice*) {
  return IDCANCEL;
}

NtAccountDialogFunction& Shown() {
  static NtAccountDialogFunction show = &CancelledDialog;
  return show;
}

}  // namespace

int ShowNtAccountDialog(std::u16string_view user_name, std::u16string_view authority,
                        std::u16string_view login_name, NtAccountChoice* choice) {
  return Shown()(user_name, authority, login_name, choice);
}

void SetNtAccountDialogForTesting(NtAccountDialogFunction show) {
  Shown() = show ? std::move(show) : NtAccountDialogFunction(&CancelledDialog);
}
