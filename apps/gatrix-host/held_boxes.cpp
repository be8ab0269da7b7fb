/*
 * Keeps OK-only boxes in held_ and answers them IDOK, passes every other box on at once, and
 * ShowHeld replays the kept ones in order.
 */
#include "apps/gatrix-host/held_boxes.h"

#include <utility>

int HeldBoxes::ShowMessageBox(const MessageBoxRequest& box) {
  if ((box.type & MB_TYPEMASK) != MB_OK) return ForwardingPresenter::ShowMessageBox(box);
  held_.push_back(box);
  return IDOK;
}

void HeldBoxes::ShowHeld() {
  // Moving into a local and then clearing leaves held_ empty whatever the move left behind, so
  // each kept box is shown once.
  std::vector<MessageBoxRequest> held = std::move(held_);
  held_.clear();
  for (const MessageBoxRequest& box : held) ForwardingPresenter::ShowMessageBox(box);
}
