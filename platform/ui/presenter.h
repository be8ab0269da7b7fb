// The one presenter of the process: every message box and modal dialog passes through it. Tests
// install a scripted one, the command-line host a terminal one; with none installed, boxes are
// traced and answered without confirming anything, and dialogs are cancelled.
#pragma once

#include "platform/ui/message_box.h"

class Dialog;

class Presenter {
 public:
  virtual ~Presenter() = default;
  // Shows the box and answers the id of the button pressed.
  virtual int ShowMessageBox(const MessageBoxRequest& box) = 0;
  // Called after the dialog's initialisation when it did not end there: acts for the user
  // through a DialogDriver until the dialog ends. A presenter that returns earlier has the
  // dialog closed as the window's close box would. Must allow boxes and dialogs from handlers.
  virtual void RunDialog(Dialog& dialog) = 0;
  virtual void Beep(UINT /*type*/) {}
};

// Installs `presenter` (null: the default one) and answers the one installed before, null when
// that was the default.
Presenter* SetPresenter(Presenter* presenter);
Presenter& GetPresenter();

// Installs a presenter for the life of the scope and then puts back the one it replaced.
class PresenterScope {
 public:
  explicit PresenterScope(Presenter& presenter) : previous_(SetPresenter(&presenter)) {}
  ~PresenterScope() { SetPresenter(previous_); }
  PresenterScope(const PresenterScope&) = delete;
  PresenterScope& operator=(const PresenterScope&) = delete;

 private:
  Presenter* previous_;
};
