// The presenter of a process with nobody to ask: each box is traced in one line and answered
// with NonConfirmingAnswer; each dialog is cancelled without its OK logic running.
#pragma once

#include "platform/ui/presenter.h"

class NonePresenter : public Presenter {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;
};

// One line about a box and its answer, with line breaks of the text shown as "\n".
std::string DescribeMessageBox(const MessageBoxRequest& box, int answer);
