#include "settings/esig_text_dialog.h"

#include <utility>

#include "platform/ui/message_box.h"

namespace {

ESigTextDialogFunction& Replacement() {
  static ESigTextDialogFunction function;
  return function;
}

}  // namespace

int ShowESigTextDialog(ESigTextDialog which, BSTR current, Bstr* edited) {
  if (const ESigTextDialogFunction& replacement = Replacement()) {
    return replacement(which, current, edited);
  }
  return IDCANCEL;
}

void SetESigTextDialogForTesting(ESigTextDialogFunction function) {
  Replacement() = std::move(function);
}
