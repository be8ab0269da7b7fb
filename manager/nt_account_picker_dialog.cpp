#include "manager/nt_account_picker_dialog.h"

#include <utility>

#include "platform/ui/message_box.h"

namespace {

int CancelPicker(LONG, std::vector<PickedNtAccount>* chosen) {
  if (chosen != nullptr) chosen->clear();
  return IDCANCEL;
}

NtAccountPicker g_picker = nullptr;

}  // namespace

int ShowNtAccountPicker(LONG user_count, std::vector<PickedNtAccount>* chosen) {
  return (g_picker != nullptr ? g_picker : &CancelPicker)(user_count, chosen);
}

NtAccountPicker SetNtAccountPickerForTesting(NtAccountPicker picker) {
  return std::exchange(g_picker, picker);
}
