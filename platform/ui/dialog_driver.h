// What a presenter does to a running dialog on the user's behalf. Each action is refused when a
// user could not do it (missing, disabled, hidden or read-only control; no such entry; dialog
// ended) and otherwise changes the control and calls the dialog's handlers as a user's would.
// A control on the shown page of a tab is reached as the user sees it, and notifies its page.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/dialog.h"

enum class UserAction {
  kDone,
  kNoControl,
  kWrongKind,
  kDisabled,
  kHidden,
  kReadOnly,
  kNoEntry,
  kOutOfRange,
  kNotRunning,
};

// "done", "no such control", "disabled"...
const char* DescribeUserAction(UserAction result);

class DialogDriver {
 public:
  explicit DialogDriver(Dialog& dialog) : dialog_(dialog) {}

  // Focuses the edit and replaces its text as typing over a full selection does; the edit takes
  // no more than its limit. The change handler runs when the text changed.
  UserAction Type(UINT id, std::string_view text);
  // Selects one entry of a list, drop-down or tab control; the selection handler runs. Choosing
  // the tab that is already current changes nothing and runs no handler.
  UserAction Select(UINT id, int index);
  // Several entries of a list box with several selections.
  UserAction SelectMany(UINT id, const std::vector<int>& indexes);
  UserAction DoubleClick(UINT id, int index);
  // Moves a slider to a position within its range; the scroll handler runs when it moved.
  UserAction Slide(UINT id, int position);
  // A button: OK and Cancel run OnOK and OnCancel; a check box toggles; a radio button is checked
  // and the others of its group cleared. Clicking moves the focus to the control.
  UserAction Click(UINT id);
  UserAction Focus(UINT id);
  // The Enter key: OnOK, unless the dialog's OK button is disabled.
  UserAction Enter();
  // The Escape key or the window's close box: OnCancel.
  UserAction Escape();
  // Escape, and when a handler still keeps the dialog open, ends it with IDCANCEL.
  void Close();

 private:
  // The control and the dialog (this one or a shown page) whose handlers it notifies.
  UserAction Usable(UINT id, Dialog** owner, DialogControl** control);
  void MoveFocus(UINT id);
  static void CheckRadio(Dialog& owner, DialogControl& control);

  Dialog& dialog_;
};
