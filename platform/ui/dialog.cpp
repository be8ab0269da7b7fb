/*
 * Holds a dialog as plain data: a list of DialogControl records built from a template, and child
 * page dialogs that this dialog owns and lists as entries of its tab controls. The Win32-style
 * calls find a control by id and read or change its record. For a missing id or a control of the
 * wrong kind they return false, 0, empty or LB_ERR. DoModal runs OnInitDialog, hands the dialog to
 * the presenter and closes it through DialogDriver when the presenter returns without ending it.
 * Focus is kept on the root dialog, so pages set it through Root().
 */
#include "platform/ui/dialog.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "platform/resources/resource_module.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_driver.h"
#include "platform/ui/presenter.h"
#include "platform/text/ascii_case.h"
#include "platform/text/secret_text.h"

namespace {

// By default a dialog's template comes from the current resource module, as a dialog class
// that names only its template id expects.
const DialogResource* FindInCurrentResourceModule(UINT template_id) {
  return FindDialogResource(nullptr, template_id);
}

// Atomic, so that SetDialogTemplateFinder and a constructor running on another thread do not race
// on the pointer. A null finder leaves new dialogs without controls.
std::atomic<DialogTemplateFinder> g_template_finder{FindInCurrentResourceModule};

// Compares the ASCII-folded bytes first and then the lengths, so a prefix sorts first: "ab" comes
// before "AbC".
bool LessIgnoringCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Bytes compare as unsigned, so UTF-8 bytes of 80 and above sort after ASCII.
    const auto x = static_cast<unsigned char>(FoldAsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(FoldAsciiLower(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Guards every access to an entry; -1, meaning no selection, fails.
bool ValidIndex(const DialogControl& control, int index) {
  return index >= 0 && static_cast<size_t>(index) < control.entries.size();
}

// Searches the entries after `start` round to `start` itself, as list boxes do.
template <typename Match>
int FindEntry(const DialogControl& control, int start, Match match) {
  const int count = static_cast<int>(control.entries.size());
  // An empty list fails before the modulo, which would otherwise divide by zero.
  if (count == 0) return LB_ERR;
  // An out-of-range start, such as -1, searches from entry 0; otherwise the search begins after
  // start. With 4 entries and start 2, the order is 3, 0, 1, 2.
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int step = 0; step < count; ++step) {
    const int index = (first + step) % count;
    if (match(control.entries[index].text)) return index;
  }
  return LB_ERR;
}

}  // namespace

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
// once: a two-byte "é" counts 1.
size_t CountCharacters(std::string_view text) {
  size_t count = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Cuts just before the lead byte of character number `characters` (counting from 0), so no
// character is split. With "aéb" and 2, the cut falls at byte 3 and gives "aé". A text with no
// more characters than that comes back whole.
std::string_view CutToCharacters(std::string_view text, size_t characters) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (seen == characters) return text.substr(0, i);
    ++seen;
  }
  return text;
}

// Returns the previous finder so that the caller can put it back.
DialogTemplateFinder SetDialogTemplateFinder(DialogTemplateFinder finder) {
  return g_template_finder.exchange(finder);
}

Dialog::Dialog(UINT template_id, HWND owner) : template_id_(template_id), owner_(owner) {
  DialogTemplateFinder finder = g_template_finder.load();
  // A template id of 0, a null finder or a finder that finds nothing leaves the dialog with only
  // its id and no controls.
  if (template_id != 0 && finder != nullptr) {
    if (const DialogResource* resource = finder(template_id)) LoadTemplate(*resource);
  }
}

Dialog::Dialog(const DialogResource& resource, HWND owner)
    : template_id_(resource.id), owner_(owner) {
  LoadTemplate(resource);
}

Dialog::~Dialog() = default;

int Dialog::DoModal() {
  // A running dialog is not run again inside itself; the call returns -1.
  if (running_) return -1;
  running_ = true;
  // The state is reset on each run, so the dialog can be run again after it has returned.
  ended_ = false;
  end_code_ = 0;
  focus_ = 0;
  // focus_ is cleared first so that a GotoDlgCtrl during OnInitDialog is kept. The first focusable
  // control is chosen only when OnInitDialog returns TRUE and no focus has been set.
  if (OnInitDialog() && focus_ == 0) focus_ = FirstFocusable();
  // A dialog that ended during its initialisation is never shown.
  if (!ended_) {
    GetPresenter().RunDialog(*this);
    // A presenter that gives up leaves the user's way out: Cancel, then closing the window.
    if (!ended_) DialogDriver(*this).Close();
  }
  // OnDestroy runs on every path, including that of a dialog ended in OnInitDialog and never
  // shown.
  OnDestroy();
  running_ = false;
  // Stays 0 unless EndDialog set a code during the run.
  return end_code_;
}

void Dialog::WipePasswordEdits() {
  for (DialogControl& control : controls_) {
    if (control.kind == ControlKind::kPasswordEdit) WipeText(&control.text);
  }
  // Recurses into the pages, so the password edits of the whole tree of pages are wiped.
  for (const std::unique_ptr<Dialog>& page : pages_) page->WipePasswordEdits();
}

BOOL Dialog::OnInitDialog() {
  // Fills the controls from the members. TRUE asks DoModal to give the focus to the first
  // focusable control.
  UpdateData(FALSE);
  return TRUE;
}

void Dialog::OnOK() {
  // A refused value leaves the dialog running, with the focus where Fail moved it.
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

bool Dialog::UpdateData(BOOL save) {
  DataExchange exchange(*this, save != FALSE);
  DoDataExchange(exchange);
  return !exchange.failed();
}

void Dialog::EndDialog(int code) {
  // Ignored outside DoModal.
  if (!running_) return;
  ended_ = true;
  end_code_ = code;
}

HWND Dialog::GetSafeHwnd() const {
  // Pages answer with the root's handle, so a box owned by a page is owned by the top dialog.
  if (parent_ != nullptr) return parent_->GetSafeHwnd();
  // Never dereferenced: the handle only identifies the running dialog as an owner.
  return running_ ? reinterpret_cast<HWND>(const_cast<Dialog*>(this)) : nullptr;
}

void Dialog::LoadTemplate(const DialogResource& resource) {
  template_id_ = resource.id;
  title_ = resource.title ? resource.title : "";
  // Loading replaces everything: the earlier controls go, and so do all owned pages, which are
  // destroyed.
  controls_.clear();
  pages_.clear();
  // A template without a control array leaves the dialog empty except for its title.
  if (resource.controls == nullptr) return;
  controls_.reserve(resource.control_count);
  for (size_t i = 0; i < resource.control_count; ++i) {
    const ControlResource& c = resource.controls[i];
    AddControl(c.id, c.kind, c.caption, c.flags, c.limit);
  }
}

DialogControl& Dialog::AddControl(UINT id, ControlKind kind, UiText caption, UINT style,
                                  UINT limit) {
  DialogControl& control = controls_.emplace_back();
  control.id = id;
  control.kind = kind;
  control.style = style;
  control.limit = limit;
  // enabled and visible start from the style bits and later change on their own through
  // EnableWindow and ShowWindow, while style keeps the template's bits.
  control.enabled = (style & kControlDisabled) == 0;
  control.visible = (style & kControlHidden) == 0;
  // A list's caption is not an entry; labels, buttons and edits show it as their text.
  if (!control.HasEntries()) control.text = caption.str();
  return control;
}

const DialogControl* Dialog::GetControl(UINT id) const {
  Dialog* owner = nullptr;
  // Also searches the shown pages; the dialog that owns the match is discarded.
  return const_cast<Dialog*>(this)->FindForUser(id, &owner);
}

// The dialog's own controls win. After them, the current page of each visible tab is searched,
// depth first, and *owner is set to the dialog that holds the match. Pages that are not current,
// and the pages of hidden tabs, are not searched.
DialogControl* Dialog::FindForUser(UINT id, Dialog** owner) {
  if (DialogControl* control = Find(id)) {
    *owner = this;
    return control;
  }
  for (const DialogControl& control : controls_) {
    if (control.kind != ControlKind::kTab || !control.visible) continue;
    if (Dialog* page = GetCurrentPage(control.id)) {
      if (DialogControl* found = page->FindForUser(id, owner)) return found;
    }
  }
  return nullptr;
}

const Dialog& Dialog::Root() const { return parent_ ? parent_->Root() : *this; }

int Dialog::AddPage(UINT tab_id, std::unique_ptr<Dialog> page, UiText label) {
  DialogControl* tab = Find(tab_id);
  // Returns -1 for a null page, or for a tab id that is missing or does not name a tab; in that
  // case the page passed in is destroyed on return.
  if (page == nullptr || tab == nullptr || tab->kind != ControlKind::kTab) return -1;
  Dialog* added = pages_.emplace_back(std::move(page)).get();
  added->parent_ = this;
  // The entry points at the page while pages_ owns it; the first page added becomes the current
  // one.
  tab->entries.push_back(DialogListEntry{label.str(), 0, false, added});
  const int index = static_cast<int>(tab->entries.size()) - 1;
  if (tab->current < 0) tab->current = index;
  // The page fills its controls from its members as soon as it is added, before the caller gets
  // the index.
  added->OnInitDialog();
  return index;
}

Dialog* Dialog::GetPage(UINT tab_id, int index) const {
  const DialogControl* tab = FindWithEntries(tab_id);
  return tab && ValidIndex(*tab, index) ? tab->entries[index].page : nullptr;
}

Dialog* Dialog::GetCurrentPage(UINT tab_id) const {
  const DialogControl* tab = FindWithEntries(tab_id);
  // current may be -1, in which case GetPage gives null.
  return tab ? GetPage(tab_id, tab->current) : nullptr;
}

// A page is shown only when it is the current page of a visible tab of its parent and the parent
// is shown too, checked all the way up to the root.
bool Dialog::IsPageShown() const {
  if (parent_ == nullptr) return true;
  for (const DialogControl& control : parent_->controls_) {
    if (control.kind == ControlKind::kTab && control.visible &&
        parent_->GetCurrentPage(control.id) == this) {
      return parent_->IsPageShown();
    }
  }
  return false;
}

void Dialog::ReleasePage(Dialog* page) {
  if (page == nullptr) return;
  // Destroys the page. DeleteString and ResetContent call it for the pages of the entries they
  // remove.
  std::erase_if(pages_, [page](const std::unique_ptr<Dialog>& held) { return held.get() == page; });
}

DialogControl* Dialog::Find(UINT id) {
  for (DialogControl& control : controls_) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// The const lookups reuse the non-const ones and change nothing.
const DialogControl* Dialog::Find(UINT id) const { return const_cast<Dialog*>(this)->Find(id); }

DialogControl* Dialog::FindWithEntries(UINT id) {
  DialogControl* control = Find(id);
  return (control && control->HasEntries()) ? control : nullptr;
}

const DialogControl* Dialog::FindWithEntries(UINT id) const {
  return const_cast<Dialog*>(this)->FindWithEntries(id);
}

// Gives 0 when no control can take focus, and DoModal then leaves the focus at 0.
UINT Dialog::FirstFocusable() const {
  for (const DialogControl& control : controls_) {
    if (control.CanTakeFocus()) return control.id;
  }
  return 0;
}

std::string Dialog::GetDlgItemText(UINT id) const {
  const DialogControl* control = Find(id);
  if (control == nullptr) return {};
  // A combo box reports the text of its selected entry, or empty when none is selected. The other
  // kinds return their text field, which AddControl and SetDlgItemText never fill for lists.
  if (control->kind == ControlKind::kComboBox) {
    return ValidIndex(*control, control->current) ? control->entries[control->current].text : "";
  }
  return control->text;
}

bool Dialog::SetDlgItemText(UINT id, UiText text) {
  DialogControl* control = Find(id);
  if (control == nullptr || control->HasEntries()) return false;
  control->text = text.str();
  // Setting the text moves the selection back to the start.
  control->selection_start = control->selection_end = 0;
  return true;
}

UINT Dialog::GetDlgItemInt(UINT id, BOOL* translated, BOOL is_signed) const {
  if (translated) *translated = FALSE;
  std::string text = GetDlgItemText(id);
  // Only spaces are trimmed, not tabs; an empty text or one of spaces only fails with 0.
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return 0;
  text = text.substr(first, last - first + 1);
  const char* begin = text.data();
  const char* end = begin + text.size();
  UINT value = 0;
  if (is_signed) {
    int32_t number = 0;
    auto [ptr, ec] = std::from_chars(begin, end, number);
    // Rejects overflow past int32 and any trailing character: "12a" fails, and " 12 " gives 12.
    if (ec != std::errc() || ptr != end) return 0;
    // A negative number comes back as its two's-complement bits: -1 gives 0xFFFFFFFF.
    value = static_cast<UINT>(number);
  } else {
    // The unsigned parse rejects a leading minus sign.
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return 0;
  }
  if (translated) *translated = TRUE;
  return value;
}

bool Dialog::SetDlgItemInt(UINT id, UINT value, BOOL is_signed) {
  // The signed path undoes GetDlgItemInt's cast, so 0xFFFFFFFF is written as "-1".
  return SetDlgItemText(id, is_signed ? std::to_string(static_cast<int32_t>(value))
                                      : std::to_string(value));
}

bool Dialog::SetLimitText(UINT id, UINT limit) {
  DialogControl* control = Find(id);
  // Only edits take a limit. The limit is stored and does not cut the current text.
  if (control == nullptr || !control->IsEdit()) return false;
  control->limit = limit;
  return true;
}

bool Dialog::SetReadOnly(UINT id, BOOL read_only) {
  DialogControl* control = Find(id);
  if (control == nullptr || !control->IsEdit()) return false;
  control->style = read_only ? (control->style | kControlReadOnly)
                             : (control->style & ~kControlReadOnly);
  return true;
}

bool Dialog::SetSel(UINT id, int start, int end) {
  DialogControl* control = Find(id);
  if (control == nullptr || !control->IsEdit()) return false;
  // A negative start sets the selection to 0,0. Otherwise a negative end is kept, and GetSel reads
  // it as the end of the text.
  if (start < 0) start = end = 0;
  control->selection_start = start;
  control->selection_end = end;
  return true;
}

bool Dialog::GetSel(UINT id, int* start, int* end) const {
  const DialogControl* control = Find(id);
  if (control == nullptr || !control->IsEdit()) return false;
  const int length = static_cast<int>(CountCharacters(control->text));
  const int s = std::min(control->selection_start, length);
  // Both positions are clamped to the character count and come back in order: stored 9 and 2 in a
  // 5-character text give start 2 and end 5.
  const int e = control->selection_end < 0 ? length : std::min(control->selection_end, length);
  *start = std::min(s, e);
  *end = std::max(s, e);
  return true;
}

bool Dialog::ShowScrollBar(UINT id, BOOL show) {
  DialogControl* control = Find(id);
  if (control == nullptr) return false;
  control->vertical_scroll = show != FALSE;
  return true;
}

// The fourth argument is ignored. The bounds are put in order, so SetRange(10, 0) gives 0..10, and
// the position is pulled into the new range.
bool Dialog::SetRange(UINT id, int low, int high, BOOL) {
  DialogControl* control = Find(id);
  if (control == nullptr || control->kind != ControlKind::kSlider) return false;
  control->range_low = std::min(low, high);
  control->range_high = std::max(low, high);
  control->position = std::clamp(control->position, control->range_low, control->range_high);
  return true;
}

bool Dialog::SetPos(UINT id, int position) {
  DialogControl* control = Find(id);
  if (control == nullptr || control->kind != ControlKind::kSlider) return false;
  // A position outside the range is clamped: 15 in 0..10 becomes 10.
  control->position = std::clamp(position, control->range_low, control->range_high);
  return true;
}

int Dialog::GetPos(UINT id) const {
  const DialogControl* control = Find(id);
  return control != nullptr && control->kind == ControlKind::kSlider ? control->position : 0;
}

UINT Dialog::IsDlgButtonChecked(UINT id) const {
  const DialogControl* control = Find(id);
  // A missing id reads as unchecked. There is no kind check, so any control can hold a check
  // value.
  return control ? control->check : BST_UNCHECKED;
}

bool Dialog::CheckDlgButton(UINT id, UINT check) {
  DialogControl* control = Find(id);
  if (control == nullptr) return false;
  control->check = check;
  return true;
}

int Dialog::AddString(UINT id, UiText text) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return LB_ERR;
  int index = static_cast<int>(control->entries.size());
  // A sorted list inserts before the first entry that sorts after the text, so equal texts keep
  // the order in which they were added. Adding "b" to a, B, c places it after B, at index 2.
  if (control->Has(kControlSorted)) {
    index = 0;
    while (static_cast<size_t>(index) < control->entries.size() &&
           !LessIgnoringCase(text.view(), control->entries[index].text)) {
      ++index;
    }
  }
  return InsertString(id, index, text);
}

int Dialog::InsertString(UINT id, int index, UiText text) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return LB_ERR;
  const int count = static_cast<int>(control->entries.size());
  // A negative index appends, and an index past the end fails.
  if (index < 0) index = count;
  if (index > count) return LB_ERR;
  control->entries.insert(control->entries.begin() + index, DialogListEntry{text.str(), 0, false});
  // current is moved up so that it still names the same entry.
  if (control->current >= index) ++control->current;
  return index;
}

int Dialog::DeleteString(UINT id, int index) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr || !ValidIndex(*control, index)) return LB_ERR;
  Dialog* page = control->entries[index].page;
  control->entries.erase(control->entries.begin() + index);
  // The entry is erased before its page is destroyed, so the entry never points at a destroyed
  // page.
  ReleasePage(page);
  // Deleting the current entry leaves none current, and deleting an earlier one moves current
  // down. The call returns the number of entries left.
  if (control->current == index) {
    control->current = -1;
  } else if (control->current > index) {
    --control->current;
  }
  return static_cast<int>(control->entries.size());
}

bool Dialog::ResetContent(UINT id) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return false;
  // Every page listed in the control is destroyed before the entries are cleared.
  for (const DialogListEntry& entry : control->entries) ReleasePage(entry.page);
  control->entries.clear();
  control->current = -1;
  return true;
}

int Dialog::GetCount(UINT id) const {
  const DialogControl* control = FindWithEntries(id);
  return control ? static_cast<int>(control->entries.size()) : LB_ERR;
}

std::string Dialog::GetItemText(UINT id, int index) const {
  const DialogControl* control = FindWithEntries(id);
  if (control == nullptr || !ValidIndex(*control, index)) return {};
  return control->entries[index].text;
}

int Dialog::SetItemData(UINT id, int index, DWORD_PTR data) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr || !ValidIndex(*control, index)) return LB_ERR;
  control->entries[index].data = data;
  return 0;
}

DWORD_PTR Dialog::GetItemData(UINT id, int index) const {
  const DialogControl* control = FindWithEntries(id);
  if (control == nullptr || !ValidIndex(*control, index)) return 0;
  return control->entries[index].data;
}

int Dialog::GetCurSel(UINT id) const {
  const DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return LB_ERR;
  // A multi-select list reports its lowest selected index.
  if (control->IsMultiSelect()) {
    std::vector<int> selected = GetSelItems(id);
    return selected.empty() ? LB_ERR : selected.front();
  }
  return ValidIndex(*control, control->current) ? control->current : LB_ERR;
}

int Dialog::SetCurSel(UINT id, int index) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return LB_ERR;
  // An invalid index, such as -1, clears the selection, and the call returns -1.
  if (!ValidIndex(*control, index)) index = -1;
  if (control->IsMultiSelect()) {
    for (size_t i = 0; i < control->entries.size(); ++i) {
      // In a multi-select list only the chosen entry stays selected, and -1 deselects them all.
      control->entries[i].selected = static_cast<int>(i) == index;
    }
  }
  control->current = index;
  return index;
}

int Dialog::FindString(UINT id, int start, UiText prefix) const {
  const DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return LB_ERR;
  const std::string_view p = prefix.view();
  return FindEntry(*control, start, [p](std::string_view text) {
    // Matches a prefix, ignoring ASCII case; an empty prefix matches the first entry searched.
    return text.size() >= p.size() && EqualsIgnoringAsciiCase(text.substr(0, p.size()), p);
  });
}

int Dialog::FindStringExact(UINT id, int start, UiText text) const {
  const DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return LB_ERR;
  const std::string_view wanted = text.view();
  return FindEntry(*control, start, [wanted](std::string_view entry) {
    return EqualsIgnoringAsciiCase(entry, wanted);
  });
}

int Dialog::SetItemSel(UINT id, int index, BOOL select) {
  DialogControl* control = FindWithEntries(id);
  if (control == nullptr || !control->IsMultiSelect()) return LB_ERR;
  // Index -1 selects or deselects every entry; only multi-select lists get this far.
  if (index == -1) {
    for (DialogListEntry& entry : control->entries) entry.selected = select != FALSE;
    return 0;
  }
  if (!ValidIndex(*control, index)) return LB_ERR;
  control->entries[index].selected = select != FALSE;
  return 0;
}

std::vector<int> Dialog::GetSelItems(UINT id) const {
  std::vector<int> selected;
  const DialogControl* control = FindWithEntries(id);
  if (control == nullptr) return selected;
  for (size_t i = 0; i < control->entries.size(); ++i) {
    const int index = static_cast<int>(i);
    // A single-select list reports at most its current entry.
    if (control->IsMultiSelect() ? control->entries[i].selected : control->current == index) {
      selected.push_back(index);
    }
  }
  return selected;
}

bool Dialog::EnableWindow(UINT id, BOOL enable) {
  DialogControl* control = Find(id);
  if (control == nullptr) return false;
  control->enabled = enable != FALSE;
  return true;
}

bool Dialog::IsWindowEnabled(UINT id) const {
  const DialogControl* control = Find(id);
  return control && control->enabled;
}

bool Dialog::ShowWindow(UINT id, int show_command) {
  DialogControl* control = Find(id);
  if (control == nullptr) return false;
  // Any command but SW_HIDE shows the control.
  control->visible = show_command != SW_HIDE;
  return true;
}

bool Dialog::IsWindowVisible(UINT id) const {
  const DialogControl* control = Find(id);
  // A control also counts as hidden while the page that holds it is not shown.
  return control && control->visible && IsPageShown();
}

bool Dialog::GotoDlgCtrl(UINT id) {
  DialogControl* control = Find(id);
  if (control == nullptr) return false;
  // Focus is kept on the root, so a control on a page takes the focus for the whole dialog.
  Root().focus_ = id;
  if (control->IsEdit()) {
    control->selection_start = 0;
    // Focusing an edit selects all its text; GetSel reads the end of -1 as the end of the text.
    control->selection_end = -1;
  }
  return true;
}
