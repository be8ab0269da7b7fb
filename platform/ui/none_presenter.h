// The presenter of a process with nobody to ask: each box is traced in one line and answered
// with NonConfirmingAnswer; each dialog is cancelled as by its close box (its OnCancel runs, so
// that it can release what it holds; its OK logic never does).
#pragma once

#include <string>

#include "platform/ui/presenter.h"

class NonePresenter : public Presenter {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;
};

// One line about a box and its answer, with line breaks of the text shown as "\n".
std::string DescribeMessageBox(const MessageBoxRequest& box, int answer);
