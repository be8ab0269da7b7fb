// The base of the presenters a command puts in front of the installed one to answer one dialog
// or box itself: whatever the deriving class does not take is passed on to the presenter that
// was installed when it was made.
#pragma once

#include "platform/ui/presenter.h"

// How a dialog that a command answers itself ended.
enum class DialogOutcome {
  kNotShown,
  kAccepted,   // ended with OK
  kCancelled,  // ended otherwise, or closed by the command (a value missing or not taken)
};

class ForwardingPresenter : public Presenter {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override { return outer_.ShowMessageBox(box); }
  void RunDialog(Dialog& dialog) override { outer_.RunDialog(dialog); }
  void Beep(UINT type) override { outer_.Beep(type); }

 protected:
  // Install the object with a PresenterScope after constructing it.
  ForwardingPresenter() : outer_(GetPresenter()) {}

 private:
  Presenter& outer_;
};
