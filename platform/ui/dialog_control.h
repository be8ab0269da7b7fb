// One control of a dialog held as data: what a dialog's own code reads and writes through the
// dialog's helpers, and what a presenter shows and changes on the user's behalf.
#pragma once

#include <string>
#include <vector>

#include "platform/resources/resource_types.h"
#include "platform/ui/ui_types.h"

// Check states of check boxes and radio buttons.
inline constexpr UINT BST_UNCHECKED = 0;
inline constexpr UINT BST_CHECKED = 1;
inline constexpr UINT BST_INDETERMINATE = 2;

// What the list helpers answer for a missing control, a bad index or no selection.
inline constexpr int LB_ERR = -1;
inline constexpr int CB_ERR = -1;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

class Dialog;

struct DialogListEntry {
  std::string text;
  DWORD_PTR data = 0;
  bool selected = false;  // in a list box with several selections
  Dialog* page = nullptr;  // the page a tab shows; its dialog owns it
};

struct DialogControl {
  UINT id = 0;
  ControlKind kind = ControlKind::kStatic;
  UINT style = 0;  // the kControl* flags of the template; read-only changes at run time
  std::string text;  // caption of labels and buttons, contents of edits
  UINT limit = 0;    // most characters an edit takes; 0 = no limit
  bool enabled = true;
  bool visible = true;
  bool vertical_scroll = false;
  UINT check = BST_UNCHECKED;
  std::vector<DialogListEntry> entries;  // list box and drop-down entries, tabs
  int current = -1;  // selected entry of a single-selection list or drop-down, the current tab
  int selection_start = 0;  // edit selection in characters; end -1 = to the end
  int selection_end = 0;
  // A slider's range and position; the position always lies in the range.
  int range_low = 0;
  int range_high = 100;
  int position = 0;

  bool Has(uint32_t flag) const { return (style & flag) != 0; }
  bool IsEdit() const { return kind == ControlKind::kEdit || kind == ControlKind::kPasswordEdit; }
  bool HasEntries() const {
    return kind == ControlKind::kListBox || kind == ControlKind::kComboBox ||
           kind == ControlKind::kTab;
  }
  bool IsMultiSelect() const { return kind == ControlKind::kListBox && Has(kControlMultiSelect); }
  bool CanTakeFocus() const {
    return enabled && visible && kind != ControlKind::kStatic && kind != ControlKind::kGroupBox;
  }
};

// Length and cutting of UTF-8 text in characters (code points), as edits count them.
size_t CountCharacters(std::string_view text);
std::string_view CutToCharacters(std::string_view text, size_t characters);
