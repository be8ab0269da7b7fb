/*
 * Carries out a presenter's user actions on a running dialog. Each action first passes through
 * Usable, which refuses it when the dialog is not running or has ended, or when the control is
 * missing, hidden or disabled. Usable also finds the dialog whose handlers the control notifies:
 * the driven dialog or a shown page. The action then moves the focus. Focus handlers may change
 * the dialog, so the control is looked up again before it is changed and its handler called. The
 * focus is kept in the driven dialog's focus_ field, which the driver reaches as Dialog's friend.
 */
#include "platform/ui/dialog_driver.h"

#include <string>

const char* DescribeUserAction(UserAction result) {
  switch (result) {
    case UserAction::kDone: return "done";
    case UserAction::kNoControl: return "no such control";
    case UserAction::kWrongKind: return "not that kind of control";
    case UserAction::kDisabled: return "disabled";
    case UserAction::kHidden: return "hidden";
    case UserAction::kReadOnly: return "read-only";
    case UserAction::kNoEntry: return "no such entry";
    case UserAction::kOutOfRange: return "outside the range";
    case UserAction::kNotRunning: return "dialog not running";
  }
  return "";
}

// Visibility is checked before enabling, so a control that is both hidden and disabled answers
// kHidden.
UserAction DialogDriver::Usable(UINT id, Dialog** owner, DialogControl** control) {
  if (!dialog_.running_ || dialog_.ended_) return UserAction::kNotRunning;
  *control = dialog_.FindForUser(id, owner);
  if (*control == nullptr) return UserAction::kNoControl;
  if (!(*control)->visible) return UserAction::kHidden;
  if (!(*control)->enabled) return UserAction::kDisabled;
  return UserAction::kDone;
}

// focus_ holds the new id before OnKillFocus runs, so a kill-focus handler that reads GetFocusId
// already sees the control gaining the focus. A previous value of 0 means nothing had the focus,
// and no kill handler runs.
void DialogDriver::MoveFocus(UINT id) {
  const UINT previous = dialog_.focus_;
  if (previous == id) return;
  // Each handler goes to the dialog the control is on now; a control no longer reachable (its
  // page released) is told nothing.
  Dialog* losing = nullptr;
  const bool had_focus = previous != 0 && dialog_.FindForUser(previous, &losing) != nullptr;
  dialog_.focus_ = id;
  if (had_focus) losing->OnKillFocus(previous);
  Dialog* gaining = nullptr;
  if (dialog_.FindForUser(id, &gaining) != nullptr) gaining->OnSetFocus(id);
}

UserAction DialogDriver::Type(UINT id, std::string_view text) {
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  // Kind and read-only are checked before MoveFocus, so a refused action leaves the focus where it
  // was.
  if (!control->IsEdit()) return UserAction::kWrongKind;
  if (control->Has(kControlReadOnly)) return UserAction::kReadOnly;
  MoveFocus(id);
  // A focus handler may have changed the dialog; find the control again.
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  // The limit counts characters, not bytes: with limit 3, "héllo" is cut to "hél", which is four
  // bytes.
  std::string typed(control->limit != 0 ? CutToCharacters(text, control->limit) : text);
  // Compared after cutting, so typing text that cuts down to the current contents moves the caret
  // but runs no OnChange.
  const bool changed = typed != control->text;
  const int length = static_cast<int>(CountCharacters(typed));
  control->text = std::move(typed);
  // The caret goes after the last character: "hél" leaves the selection at (3, 3).
  control->selection_start = control->selection_end = length;
  if (changed) owner->OnChange(id);
  return UserAction::kDone;
}

UserAction DialogDriver::Select(UINT id, int index) {
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  if (!control->HasEntries()) return UserAction::kWrongKind;
  if (index < 0 || static_cast<size_t>(index) >= control->entries.size()) {
    return UserAction::kNoEntry;
  }
  // A tab control tells its dialog only of a change of tab.
  const bool same_tab = control->kind == ControlKind::kTab && control->current == index;
  MoveFocus(id);
  if (same_tab) return UserAction::kDone;
  // A focus handler may have changed the dialog; find the control again.
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  // SetCurSel answers something other than the index when the entry no longer exists, as when a
  // focus handler removed entries.
  if (owner->SetCurSel(id, index) != index) return UserAction::kNoEntry;
  owner->OnSelChange(id);
  return UserAction::kDone;
}

UserAction DialogDriver::SelectMany(UINT id, const std::vector<int>& indexes) {
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  if (!control->IsMultiSelect()) return UserAction::kWrongKind;
  // Every index is checked before anything changes, so one bad index leaves the selection as it
  // was.
  for (int index : indexes) {
    if (index < 0 || static_cast<size_t>(index) >= control->entries.size()) {
      return UserAction::kNoEntry;
    }
  }
  MoveFocus(id);
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  // Clearing all entries first makes the selection exactly the given set; an empty set clears it.
  // OnSelChange runs even when the set is unchanged.
  owner->SetItemSel(id, -1, FALSE);
  for (int index : indexes) owner->SetItemSel(id, index, TRUE);
  owner->OnSelChange(id);
  return UserAction::kDone;
}

UserAction DialogDriver::DoubleClick(UINT id, int index) {
  if (UserAction result = Select(id, index); result != UserAction::kDone) return result;
  // Select has already run OnSelChange, and a handler that ended the dialog gets no double-click.
  if (dialog_.ended_) return UserAction::kDone;
  // The selection handler may have changed the dialog; the double-click goes where the control
  // is now.
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  // A refusal here is not reported, because the selection itself was made.
  if (Usable(id, &owner, &control) == UserAction::kDone) owner->OnDblClk(id);
  return UserAction::kDone;
}

UserAction DialogDriver::Slide(UINT id, int position) {
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  if (control->kind != ControlKind::kSlider) return UserAction::kWrongKind;
  if (position < control->range_low || position > control->range_high) {
    return UserAction::kOutOfRange;
  }
  MoveFocus(id);
  // A focus handler may have changed the dialog; find the control again.
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  // A slide to the current position has moved the focus but runs no OnScroll.
  if (owner->GetPos(id) == position) return UserAction::kDone;
  owner->SetPos(id, position);
  owner->OnScroll(id);
  return UserAction::kDone;
}

void DialogDriver::CheckRadio(Dialog& owner, DialogControl& control) {
  // The group runs from the radio button that starts it to the next start or non-radio control.
  auto& controls = owner.controls_;
  // The index comes from the control's address, so the control must be an element of owner's own
  // controls_.
  const size_t at = static_cast<size_t>(&control - controls.data());
  // With [edit, R1, R2 (group start), R3], clicking R3 walks back from index 3 to index 2 and
  // stops there. R2 is then cleared and R3 checked, while R1 is left alone.
  size_t first = at;
  while (first > 0 && !controls[first].Has(kControlGroupStart) &&
         controls[first - 1].kind == ControlKind::kRadioButton) {
    --first;
  }
  for (size_t i = first; i < controls.size(); ++i) {
    if (controls[i].kind != ControlKind::kRadioButton) break;
    if (i != first && controls[i].Has(kControlGroupStart)) break;
    controls[i].check = i == at ? BST_CHECKED : BST_UNCHECKED;
  }
}

UserAction DialogDriver::Click(UINT id) {
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  UserAction result = Usable(id, &owner, &control);
  // A dialog without OK or Cancel buttons still answers to Enter and Escape.
  if (result == UserAction::kNoControl && id == IDOK) return Enter();
  if (result == UserAction::kNoControl && id == IDCANCEL) return Escape();
  if (result != UserAction::kDone) return result;
  const ControlKind kind = control->kind;
  if (kind != ControlKind::kButton && kind != ControlKind::kCheckBox &&
      kind != ControlKind::kRadioButton) {
    return UserAction::kWrongKind;
  }
  MoveFocus(id);
  // A focus handler may have changed the dialog; find the control again.
  if (result = Usable(id, &owner, &control); result != UserAction::kDone) return result;
  if (kind == ControlKind::kCheckBox) {
    // Anything but checked becomes checked, so BST_INDETERMINATE turns into BST_CHECKED.
    control->check = control->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (kind == ControlKind::kRadioButton) {
    CheckRadio(*owner, *control);
  }
  // OK and Cancel go to the driven dialog even when the button sits on a page; other buttons
  // notify the dialog the control is on.
  if (id == IDOK) {
    dialog_.OnOK();
  } else if (id == IDCANCEL) {
    dialog_.OnCancel();
  } else {
    owner->OnClicked(id);
  }
  return UserAction::kDone;
}

UserAction DialogDriver::Focus(UINT id) {
  Dialog* owner = nullptr;
  DialogControl* control = nullptr;
  if (UserAction result = Usable(id, &owner, &control); result != UserAction::kDone) {
    return result;
  }
  // Statics and group boxes are refused here. Hidden and disabled controls were already refused by
  // Usable.
  if (!control->CanTakeFocus()) return UserAction::kWrongKind;
  MoveFocus(id);
  return UserAction::kDone;
}

UserAction DialogDriver::Enter() {
  if (!dialog_.running_ || dialog_.ended_) return UserAction::kNotRunning;
  // Only the dialog's own OK is consulted, through Find and not FindForUser. With no OK control at
  // all, OnOK runs; a present OK that is enabled but hidden answers kHidden.
  if (const DialogControl* ok = dialog_.Find(IDOK); ok && !(ok->enabled && ok->visible)) {
    return ok->enabled ? UserAction::kHidden : UserAction::kDisabled;
  }
  dialog_.OnOK();
  return UserAction::kDone;
}

UserAction DialogDriver::Escape() {
  if (!dialog_.running_ || dialog_.ended_) return UserAction::kNotRunning;
  // Unlike Enter, the Cancel button's state is not consulted.
  dialog_.OnCancel();
  return UserAction::kDone;
}

void DialogDriver::Close() {
  // A dialog that is not running is left alone. When OnCancel kept the dialog open, it is ended
  // with IDCANCEL all the same.
  if (Escape() == UserAction::kDone && !dialog_.ended_) dialog_.EndDialog(IDCANCEL);
}
