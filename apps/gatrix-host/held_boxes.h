// The presenter in front of the installed one while a login's manager starts: the notices it
// shows then (boxes with only an OK button, such as the one about damaged data) wait until the
// login passed and are dropped when it did not, so that nobody who failed to log in reads them.
// Anything that asks a question is passed on at once.
#pragma once

#include <vector>

#include "apps/gatrix-host/forwarding_presenter.h"

class HeldBoxes : public ForwardingPresenter {
 public:
  // Answers an OK-only box IDOK and keeps it; passes every other box on.
  int ShowMessageBox(const MessageBoxRequest& box) override;

  // Shows the kept boxes through the presenter that was installed when this one was made.
  void ShowHeld();

 private:
  std::vector<MessageBoxRequest> held_;
};
