// A modal dialog in the manner of MFC's CDialog: its title and controls are data by numeric id,
// its logic lives in the handlers a subclass overrides, and `DoModal` hands it to the current
// presenter, which acts for the user through a DialogDriver until a handler ends the dialog.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources/resource_types.h"
#include "platform/ui/dialog_control.h"
#include "platform/ui/message_box.h"
#include "platform/ui/ui_types.h"

class DataExchange;

// Finds the template of a dialog id; by default in the current resource module. Tests may
// install another. Returns the previous finder.
using DialogTemplateFinder = const DialogResource* (*)(UINT template_id);
DialogTemplateFinder SetDialogTemplateFinder(DialogTemplateFinder finder);

class Dialog {
 public:
  // Takes its template from the installed finder when there is one; controls may be added too.
  explicit Dialog(UINT template_id = 0, HWND owner = nullptr);
  explicit Dialog(const DialogResource& resource, HWND owner = nullptr);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog and answers its end code (IDOK, IDCANCEL or what a handler passed to
  // EndDialog), or -1 when the dialog is already running. Controls keep their state after the
  // run, so a dialog shown again starts from what the user left, unless OnDestroy clears them.
  int DoModal();
  // May be called from any handler, OnInitDialog included; the last code given wins.
  void EndDialog(int code);

  bool IsRunning() const { return running_; }
  bool IsEnded() const { return ended_; }
  int GetEndCode() const { return end_code_; }
  // Non-null only while the dialog runs, so it can own the boxes its handlers raise; a page
  // answers the handle of the dialog it sits in.
  HWND GetSafeHwnd() const;
  HWND GetOwner() const { return owner_; }
  UINT GetTemplateId() const { return template_id_; }

  // Building. LoadTemplate replaces the title and every control (and releases the pages). The
  // reference AddControl returns is valid until the next control is added.
  void LoadTemplate(const DialogResource& resource);
  DialogControl& AddControl(UINT id, ControlKind kind, UiText caption = "", UINT style = 0,
                            UINT limit = 0);
  void SetWindowText(UiText title) { title_ = title.str(); }
  const std::string& GetWindowText() const { return title_; }
  // Controls in template order (the order of tabbing and of radio groups).
  const std::vector<DialogControl>& controls() const { return controls_; }
  // The control a user reaches by this id: the dialog's own, else one on a shown page. The
  // helpers below act on the dialog's own controls only, as a window's child ids are its own.
  const DialogControl* GetControl(UINT id) const;

  // Pages: dialogs of their own templates placed under a tab control, one tab each. Only the
  // page of the current tab is shown, and only a shown page's controls can be reached, so pages
  // may use the same control ids. The dialog owns its pages: deleting a tab (DeleteString,
  // ResetContent) releases its page, and so does the dialog when it goes.
  // AddPage appends a tab labelled `label` for `page`, runs the page's OnInitDialog as creating
  // its window would, and answers the tab's index; the first tab becomes the current one. With
  // no such tab control the page is released and the answer is -1. A tab change made by the user
  // calls OnSelChange(tab_id) after the new page is shown.
  int AddPage(UINT tab_id, std::unique_ptr<Dialog> page, UiText label);
  Dialog* GetPage(UINT tab_id, int index) const;
  Dialog* GetCurrentPage(UINT tab_id) const;  // the page of the current tab, or null
  Dialog* GetParent() const { return parent_; }  // the dialog a page sits in; null otherwise
  // False for a page whose tab is not the current one or whose tab control is hidden, and for a
  // page inside such a page; true for any dialog that is not a page.
  bool IsPageShown() const;

  // Text of edits, labels and buttons; a drop-down's text is its selected entry. Changes made
  // here never call the dialog's handlers: they see only what the user did.
  std::string GetDlgItemText(UINT id) const;
  bool SetDlgItemText(UINT id, UiText text);
  UINT GetDlgItemInt(UINT id, BOOL* translated = nullptr, BOOL is_signed = TRUE) const;
  bool SetDlgItemInt(UINT id, UINT value, BOOL is_signed = TRUE);
  bool SetLimitText(UINT id, UINT limit);
  bool SetReadOnly(UINT id, BOOL read_only = TRUE);
  // Edit selection in characters: (0, -1) selects all, (-1, 0) selects nothing.
  bool SetSel(UINT id, int start, int end);
  bool GetSel(UINT id, int* start, int* end) const;
  bool ShowScrollBar(UINT id, BOOL show);

  // Sliders. The position is kept in the range: a new range moves it into it, and a position
  // outside it is taken as the nearer end. `redraw` is accepted for the callers' sake.
  bool SetRange(UINT id, int low, int high, BOOL redraw = FALSE);
  bool SetPos(UINT id, int position);
  int GetPos(UINT id) const;  // 0 for a missing control

  // Moves the members to the controls (save false) or the controls' values into the members
  // (save true) through DoDataExchange. False when a value was refused: its box has been shown
  // and the focus put on its control.
  bool UpdateData(BOOL save = TRUE);

  UINT IsDlgButtonChecked(UINT id) const;
  bool CheckDlgButton(UINT id, UINT check);

  // Entries of list boxes, drop-downs and tab controls. Indexes are zero-based; a bad control or
  // index answers LB_ERR (item data: 0). Sorted lists place added entries in order, ignoring case.
  int AddString(UINT id, UiText text);
  int InsertString(UINT id, int index, UiText text);  // index -1 appends
  int DeleteString(UINT id, int index);  // answers the count left
  bool ResetContent(UINT id);
  int GetCount(UINT id) const;
  std::string GetItemText(UINT id, int index) const;
  int SetItemData(UINT id, int index, DWORD_PTR data);
  DWORD_PTR GetItemData(UINT id, int index) const;
  // The selected entry or current tab; in a list with several selections the first selected one.
  int GetCurSel(UINT id) const;
  int SetCurSel(UINT id, int index);  // -1 clears
  // Searches from the entry after `start` (-1: from the first) round to `start`, ignoring case.
  int FindString(UINT id, int start, UiText prefix) const;
  int FindStringExact(UINT id, int start, UiText text) const;
  // Several selections: index -1 selects or clears every entry.
  int SetItemSel(UINT id, int index, BOOL select);
  std::vector<int> GetSelItems(UINT id) const;

  bool EnableWindow(UINT id, BOOL enable);
  bool IsWindowEnabled(UINT id) const;
  bool ShowWindow(UINT id, int show_command);
  // A control on a page that is not shown is not visible, whatever its own state.
  bool IsWindowVisible(UINT id) const;
  // Moves the focus without calling focus handlers; an edit gets all its text selected. The focus
  // belongs to the dialog the user sees, so a page's focus is its parent's.
  bool GotoDlgCtrl(UINT id);
  UINT GetFocusId() const { return Root().focus_; }

 protected:
  // Runs before the dialog is shown and shows the members. TRUE gives the focus to the first
  // control that can take it unless the handler placed it.
  virtual BOOL OnInitDialog();
  // Pairs members with controls for UpdateData; a dialog without members has nothing to pair.
  virtual void DoDataExchange(DataExchange& /*exchange*/) {}
  virtual void OnChange(UINT /*id*/) {}     // the user changed an edit's text
  virtual void OnSelChange(UINT /*id*/) {}  // the user changed a selection or the current tab
  virtual void OnDblClk(UINT /*id*/) {}     // the user double-clicked a list entry
  virtual void OnClicked(UINT /*id*/) {}    // button, check box or radio button other than OK/Cancel
  virtual void OnScroll(UINT /*id*/) {}     // the user moved a slider
  virtual void OnSetFocus(UINT /*id*/) {}
  virtual void OnKillFocus(UINT /*id*/) {}
  // Takes the controls' values into the members and closes, unless a value was refused.
  virtual void OnOK();
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // Runs as the run ends, however it ended, as a window's destruction does.
  virtual void OnDestroy() {}

  // Wipes the text of every password edit, the pages' included: a dialog that takes a password
  // calls it from OnDestroy, so that the typed password does not outlive the run.
  void WipePasswordEdits();

  DialogControl* Find(UINT id);
  const DialogControl* Find(UINT id) const;

 private:
  friend class DialogDriver;
  DialogControl* FindWithEntries(UINT id);
  const DialogControl* FindWithEntries(UINT id) const;
  // The control behind `id` for a user, and the dialog whose handlers it notifies.
  DialogControl* FindForUser(UINT id, Dialog** owner);
  const Dialog& Root() const;
  Dialog& Root() { return const_cast<Dialog&>(std::as_const(*this).Root()); }
  void ReleasePage(Dialog* page);
  UINT FirstFocusable() const;

  UINT template_id_ = 0;
  HWND owner_ = nullptr;
  std::string title_;
  std::vector<DialogControl> controls_;
  std::vector<std::unique_ptr<Dialog>> pages_;
  Dialog* parent_ = nullptr;
  UINT focus_ = 0;
  bool running_ = false;
  bool ended_ = false;
  int end_code_ = 0;
};
