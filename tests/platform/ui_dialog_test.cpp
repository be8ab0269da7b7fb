/*
 * Tests Dialog against a ScriptedPresenter. Each test queues scripts of user steps by template id
 * with presenter.OnDialog, runs DoModal, and then checks four things: the returned code, the
 * events the presenter recorded for each run, the handler log kept by LoginDialog, and the
 * presenter's Problems list. LoginDialog is built from kLoginTemplate (id 300) and fills its combo
 * box only once. It keeps OK enabled only while the name is non-empty and refuses OK until the
 * password matches. Control values survive between DoModal calls on the same object. The last
 * tests exercise list, edit and template data directly, with no presenter involved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"

namespace {

// Control ids used by kLoginControls and the scripts; kUnused names no control in the template, so
// a step aimed at it is refused as "no such control".
constexpr UINT kLabel = 1000;
constexpr UINT kName = 1001;
constexpr UINT kPassword = 1002;
constexpr UINT kRemember = 1003;
constexpr UINT kLocal = 1004;
constexpr UINT kDomain = 1005;
constexpr UINT kServers = 1006;
constexpr UINT kHelpButton = 1008;
constexpr UINT kNested = 1009;
constexpr UINT kEndTwice = 1010;
constexpr UINT kUnused = 0xFFFF;

// Each entry gives id, kind, flags, initial text and a text limit (8 for the name edit);
// kControlGroupStart opens the Local/Domain radio group, kControlHidden keeps the End button
// hidden until a test shows it, and kControlDefault makes OK the button Enter presses.
const ControlResource kLoginControls[] = {
    {kLabel, ControlKind::kStatic, 0, "Sign in\nto the server", 0},
    {kName, ControlKind::kEdit, 0, "", 8},
    {kPassword, ControlKind::kPasswordEdit, 0, "", 0},
    {kRemember, ControlKind::kCheckBox, 0, "Remember me", 0},
    {kLocal, ControlKind::kRadioButton, kControlGroupStart, "Local", 0},
    {kDomain, ControlKind::kRadioButton, 0, "Domain", 0},
    {kServers, ControlKind::kComboBox, kControlSorted, "", 0},
    {kHelpButton, ControlKind::kButton, 0, "Help", 0},
    {kNested, ControlKind::kButton, 0, "Details", 0},
    {kEndTwice, ControlKind::kButton, kControlHidden, "End", 0},
    {IDOK, ControlKind::kButton, kControlDefault, "OK", 0},
    {IDCANCEL, ControlKind::kButton, 0, "Cancel", 0},
};
// Id 300 is what OnDialog(300) scripts attach to; the count is derived from the array, giving the
// 12 controls TemplateFlagsBecomeControlState expects.
const DialogResource kLoginTemplate = {
    300, "Sign in", kLoginControls, sizeof(kLoginControls) / sizeof(kLoginControls[0])};

// A small sign-in dialog: OK is enabled once a name is typed and refuses a wrong password.
class LoginDialog : public Dialog {
 public:
  LoginDialog() : Dialog(kLoginTemplate) {}

  // A nonzero end_in_init makes OnInitDialog end the dialog at once with that code; inits counts
  // OnInitDialog runs across every DoModal call.
  int end_in_init = 0;
  int inits = 0;
  // Handler trace in call order; several tests compare it whole, so each handler adds exactly one
  // line.
  std::vector<std::string> log;

 protected:
  // The early EndDialog return skips the rest of initialisation, and the dialog is then never
  // shown or recorded (EndDuringInitIsNeverShown).
  BOOL OnInitDialog() override {
    ++inits;
    if (end_in_init != 0) {
      EndDialog(end_in_init);
      return TRUE;
    }
    // Filling only an empty list keeps a second DoModal from adding the servers twice:
    // RunAgainKeepsWhatTheUserLeft still counts 2 entries after two runs.
    if (GetCount(kServers) == 0) {
      AddString(kServers, "west");
      AddString(kServers, "East");
      // kServers is sorted, so "East" lands at index 0 and "west" at 1; looking "west" up by text
      // from -1 (the whole list) attaches 42 to it wherever it sits.
      SetItemData(kServers, FindStringExact(kServers, -1, "west"), 42);
    }
    // On a first run the name is empty, so OK starts disabled and the first scripted OK in
    // OkRefusesAWrongPasswordAndStaysOpen is recorded as "ok: disabled".
    EnableWindow(IDOK, !GetDlgItemText(kName).empty());
    GotoDlgCtrl(kName);
    return FALSE;
  }
  // Every change is logged, but only a change of the name edit re-evaluates whether OK may be
  // pressed.
  void OnChange(UINT id) override {
    log.push_back("change " + std::to_string(id));
    if (id == kName) EnableWindow(IDOK, !GetDlgItemText(kName).empty());
  }
  void OnSelChange(UINT id) override { log.push_back("selchange " + std::to_string(id)); }
  void OnSetFocus(UINT id) override { log.push_back("setfocus " + std::to_string(id)); }
  void OnKillFocus(UINT id) override { log.push_back("killfocus " + std::to_string(id)); }
  void OnClicked(UINT id) override {
    log.push_back("clicked " + std::to_string(id));
    // A box raised from inside a handler; HandlersMayRaiseBoxesAndDialogs answers it with its
    // queued AnswerBox(IDOK, ...).
    if (id == kHelpButton) AfxMessageBox("Ask your administrator.", MB_OK | MB_ICONINFORMATION);
    if (id == kNested) {
      // A second modal dialog built in code with template id 400 and this dialog as owner; its
      // DoModal consumes the OnDialog(400) script, and its result 1 is logged as "details 1".
      Dialog details(400, GetSafeHwnd());
      details.SetWindowText("Details");
      details.AddControl(IDOK, ControlKind::kButton, "OK");
      log.push_back("details " + std::to_string(details.DoModal()));
    }
    // Two ends in a row: LastEndDialogWinsAndLaterStepsAreReported expects the later code, 7, as
    // the result of DoModal.
    if (id == kEndTwice) {
      EndDialog(IDOK);
      EndDialog(7);
    }
  }
  // A wrong password clears the field, refocuses it and returns without Dialog::OnOK, so the
  // dialog stays open and the script goes on; only "open sesame" reaches Dialog::OnOK and ends the
  // run with IDOK.
  void OnOK() override {
    log.push_back("ok");
    if (GetDlgItemText(kPassword) != "open sesame") {
      MessageBox(GetSafeHwnd(), "Wrong password.", "Sign in", MB_OK | MB_ICONWARNING);
      SetDlgItemText(kPassword, "");
      GotoDlgCtrl(kPassword);
      return;
    }
    Dialog::OnOK();
  }
  // Logging before delegating lets tests tell a user's cancel from a run that ended without any
  // handler, such as an end during OnInitDialog.
  void OnCancel() override {
    log.push_back("cancel");
    Dialog::OnCancel();
  }
};

// Members are built in order: presenter, then the scope that installs it, then the dialog; they
// are destroyed in reverse, so the dialog goes before the scope puts the previous presenter back.
class DialogTest : public testing::Test {
 protected:
  ScriptedPresenter presenter;
  PresenterScope scope{presenter};
  LoginDialog dialog;
};

TEST_F(DialogTest, OkRefusesAWrongPasswordAndStaysOpen) {
  presenter.OnDialog(300)
      .OK()
      .Type(kName, "alice")
      .Type(kPassword, "guess")
      .OK()
      .Type(kPassword, "open sesame")
      .OK();
  // The first OK is refused as disabled; the OK after "guess" raises the warning box and keeps the
  // dialog; the third OK ends it with IDOK.
  EXPECT_EQ(dialog.DoModal(), IDOK);

  ASSERT_EQ(presenter.dialogs().size(), 1u);
  const DialogRun& run = presenter.dialogs()[0];
  EXPECT_EQ(run.title, "Sign in");
  EXPECT_EQ(run.end_code, IDOK);
  // Password steps are recorded as "(password)" without their text; the box appears between the OK
  // that raised it and the next step, and "end 1" records the closing code.
  EXPECT_EQ(run.events, (std::vector<std::string>{
                            "ok: disabled",
                            "type 1001 \"alice\"",
                            "type 1002 (password)",
                            "ok",
                            "box \"Wrong password.\" -> OK",
                            "type 1002 (password)",
                            "ok",
                            "end 1",
                        }));
  ASSERT_EQ(presenter.boxes().size(), 1u);
  EXPECT_EQ(presenter.boxes()[0].icon, "warning");
  // The box raised from OnOK was given the live dialog window as owner, so its recorded owner is
  // not null.
  EXPECT_NE(presenter.boxes()[0].owner, nullptr);
  EXPECT_TRUE(presenter.Problems().empty());
  EXPECT_EQ(dialog.GetDlgItemText(kName), "alice");
  // Once DoModal returns the window handle is gone, yet the control text stays readable.
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, PasswordTextIsNeverRecorded) {
  // Enter presses the default button, OK, so each Enter goes through the same password check as an
  // OK step.
  presenter.OnDialog(300).Type(kName, "al").Type(kPassword, "guess").Enter().Type(kPassword, "open sesame").Enter();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  for (const DialogRun& run : presenter.dialogs()) {
    for (const std::string& event : run.events) {
      // Neither the wrong nor the right password may appear in any recorded event or problem.
      EXPECT_EQ(event.find("guess"), std::string::npos) << event;
      EXPECT_EQ(event.find("sesame"), std::string::npos) << event;
    }
  }
  for (const std::string& problem : presenter.Problems()) {
    EXPECT_EQ(problem.find("sesame"), std::string::npos) << problem;
  }
}

TEST_F(DialogTest, EndDuringInitIsNeverShown) {
  dialog.end_in_init = 3;
  presenter.OnDialog(300).OK();
  EXPECT_EQ(dialog.DoModal(), 3);
  // Ending in OnInitDialog means nothing was presented: no run is recorded and the queued script
  // is reported as never run.
  EXPECT_TRUE(presenter.dialogs().empty());
  EXPECT_EQ(dialog.log, std::vector<std::string>{});  // neither OnOK nor OnCancel ran
  EXPECT_EQ(presenter.Problems(), std::vector<std::string>{"1 script(s) of dialog 300 never ran"});
}

TEST_F(DialogTest, RunAgainKeepsWhatTheUserLeft) {
  // First run: "bob" enables OK, Domain is checked, index 1 of the sorted combo ("west") is
  // selected, then Cancel; the second script only inspects what the first left.
  presenter.OnDialog(300).Type(kName, "bob").Click(kDomain).Select(kServers, 1).Cancel();
  presenter.OnDialog(300).Inspect([](Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(kName), "bob");
    EXPECT_TRUE(d.IsWindowEnabled(IDOK));
    EXPECT_EQ(d.IsDlgButtonChecked(kDomain), BST_CHECKED);
    EXPECT_EQ(d.GetDlgItemText(kServers), "west");
    EXPECT_EQ(d.GetItemData(kServers, d.GetCurSel(kServers)), 42u);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // the script ran out: closed as the close box does
  EXPECT_EQ(dialog.inits, 2);
  EXPECT_EQ(dialog.GetCount(kServers), 2);
  // The second run has no steps left, so it records the close and end code 2 (IDCANCEL).
  EXPECT_EQ(presenter.dialogs()[1].events, (std::vector<std::string>{"close", "end 2"}));
  EXPECT_TRUE(presenter.Problems().empty());
}

TEST_F(DialogTest, HandlersMayRaiseBoxesAndDialogs) {
  presenter.AnswerBox(IDOK, "administrator");
  presenter.OnDialog(400).OK();
  // The outer run's events keep the box and the nested "dialog 400" in the order they happened;
  // the nested run is recorded as dialogs()[1] with its own events.
  presenter.OnDialog(300).Click(kHelpButton).Click(kNested).Escape();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(presenter.dialogs().size(), 2u);
  EXPECT_EQ(presenter.dialogs()[0].events,
            (std::vector<std::string>{"click 1008", "box \"Ask your administrator.\" -> OK",
                                      "click 1009", "dialog 400", "escape", "end 2"}));
  EXPECT_EQ(presenter.dialogs()[1].title, "Details");
  EXPECT_EQ(presenter.dialogs()[1].events, (std::vector<std::string>{"ok", "end 1"}));
  EXPECT_EQ(dialog.log.back(), "cancel");
  EXPECT_NE(std::find(dialog.log.begin(), dialog.log.end(), "details 1"), dialog.log.end());
  EXPECT_TRUE(presenter.Problems().empty());
}

TEST_F(DialogTest, LastEndDialogWinsAndLaterStepsAreReported) {
  // kEndTwice starts hidden by its template flag, and a click on a hidden button is refused, so it
  // is shown first.
  dialog.ShowWindow(kEndTwice, SW_SHOW);
  // The dialog ends inside the click, so the queued OK is never used and is reported as one step
  // left.
  presenter.OnDialog(300).Click(kEndTwice).OK();
  EXPECT_EQ(dialog.DoModal(), 7);
  EXPECT_EQ(presenter.Problems(), std::vector<std::string>{"dialog 300 ended with 1 step(s) left"});
}

TEST_F(DialogTest, ActionsAUserCouldNotDoAreRefused) {
  // Each step below aims at something a user could not do; each is recorded with its reason and
  // skipped, and the script goes on to Escape, so only "cancel" reaches the log.
  dialog.EnableWindow(kRemember, FALSE);
  dialog.SetReadOnly(kName);
  presenter.OnDialog(300)
      .Click(kRemember)
      .Type(kName, "x")
      .Click(kEndTwice)
      .Click(kUnused)
      .Type(kLabel, "x")
      .Select(kServers, 5)
      .SelectText(kServers, "EAST")
      .SelectMany(kServers, {0})
      .Escape();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Select 5 is past the two entries; "EAST" is refused as no such entry though the combo holds
  // "East"; SelectMany is refused because a combo box is not a multi-select list.
  EXPECT_EQ(presenter.dialogs()[0].events,
            (std::vector<std::string>{
                "click 1003: disabled",
                "type 1001 \"x\": read-only",
                "click 1010: hidden",
                "click 65535: no such control",
                "type 1000 \"x\": not that kind of control",
                "select 1006 5: no such entry",
                "select 1006 \"EAST\": no such entry",
                "select 1006 {0}: not that kind of control",
                "escape",
                "end 2",
            }));
  EXPECT_EQ(dialog.log, std::vector<std::string>{"cancel"});
}

TEST_F(DialogTest, UserActionsRunHandlersInAUsersOrder) {
  presenter.OnDialog(300)
      .Type(kName, "carol")
      .Type(kName, "carol")  // unchanged text: no change
      .SetCheck(kRemember, true)
      .SetCheck(kRemember, true)  // already checked: no click
      .Click(kDomain)
      .Click(kLocal)
      .SelectText(kServers, "west")
      .Focus(kPassword)
      .Escape();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The first Type goes to the name edit, which OnInitDialog focused, so it gives only a change;
  // every later step first moves focus, logging killfocus of the old control and setfocus of the
  // new before the click or selchange; Focus alone gives just the pair; the repeated Type and
  // SetCheck add nothing.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{
                            "change 1001",
                            "killfocus 1001", "setfocus 1003", "clicked 1003",
                            "killfocus 1003", "setfocus 1005", "clicked 1005",
                            "killfocus 1005", "setfocus 1004", "clicked 1004",
                            "killfocus 1004", "setfocus 1006", "selchange 1006",
                            "killfocus 1006", "setfocus 1002",
                            "cancel",
                        }));
  EXPECT_EQ(dialog.IsDlgButtonChecked(kRemember), BST_CHECKED);
  // Clicking Local after Domain unchecks Domain, since both belong to the group that
  // kControlGroupStart opens.
  EXPECT_EQ(dialog.IsDlgButtonChecked(kDomain), BST_UNCHECKED);
  EXPECT_EQ(dialog.IsDlgButtonChecked(kLocal), BST_CHECKED);
}

// The name limit of 8 counts characters: ten ASCII letters keep eight, and nine two-byte
// characters keep eight of them (16 bytes), never half of one.
TEST_F(DialogTest, TypingStopsAtTheLimitOnACharacterBoundary) {
  struct Case {
    std::string typed;
    std::string kept;
  } cases[] = {
      {"abcdefghij", "abcdefgh"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",  // 9 x e-acute
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"short", "short"},
  };
  for (const Case& c : cases) {
    // Each round is a fresh run of the same dialog whose typing replaces the name; Escape ends it.
    presenter.OnDialog(300).Type(kName, c.typed).Escape();
    dialog.DoModal();
    EXPECT_EQ(dialog.GetDlgItemText(kName), c.kept);
  }
  int start = 0;
  int end = 0;
  // After the last round ("short") the caret sits after the five typed characters.
  ASSERT_TRUE(dialog.GetSel(kName, &start, &end));
  EXPECT_EQ(start, 5);  // the caret after what was typed
  EXPECT_EQ(end, 5);
}

// A tab control and a multi-select list built in code; Select changes the current tab, and
// SelectMany replaces the whole set of selected items and moves focus to the list.
TEST(DialogTabs, TabsAndSeveralSelectionsFollowTheUser) {
  ScriptedPresenter presenter;
  PresenterScope scope(presenter);
  Dialog dialog(600);
  dialog.AddControl(20, ControlKind::kTab);
  dialog.AddControl(21, ControlKind::kListBox, "", kControlMultiSelect);
  for (const char* tab : {"Local", "Domain"}) dialog.AddString(20, tab);
  for (const char* name : {"ann", "ben", "cat"}) dialog.AddString(21, name);
  dialog.SetCurSel(20, 0);
  presenter.OnDialog(600)
      .Select(20, 1)
      .SelectMany(21, {0, 2})
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetCurSel(20), 1);
        EXPECT_EQ(d.GetSelItems(21), (std::vector<int>{0, 2}));
        EXPECT_EQ(d.GetFocusId(), 21u);
      })
      .SelectMany(21, {1})
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetSelItems(21), std::vector<int>{1});
  EXPECT_EQ(presenter.dialogs()[0].events,
            (std::vector<std::string>{"select 20 1", "select 21 {0,2}", "select 21 {1}", "ok",
                                      "end 1"}));
}

// No presenter is involved: construction alone turns template text, limits and flags into control
// state.
TEST(DialogData, TemplateFlagsBecomeControlState) {
  LoginDialog dialog;
  const DialogControl* label = dialog.GetControl(kLabel);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Sign in\nto the server");
  EXPECT_EQ(dialog.GetControl(kName)->limit, 8u);
  EXPECT_FALSE(dialog.IsWindowVisible(kEndTwice));
  // OnInitDialog has not run yet, so OK is still enabled even though the name is empty.
  EXPECT_TRUE(dialog.IsWindowEnabled(IDOK));
  EXPECT_EQ(dialog.GetWindowText(), "Sign in");
  EXPECT_EQ(dialog.GetTemplateId(), 300u);
  EXPECT_EQ(dialog.GetControl(kUnused), nullptr);
  EXPECT_EQ(dialog.controls().size(), 12u);
}

// Only construction consults the finder, so restoring the previous one right after building both
// dialogs leaves them as built; an id the finder does not know gives a dialog with no controls
// that still keeps its id.
TEST(DialogData, TemplateFinderSuppliesTemplatesById) {
  DialogTemplateFinder previous = SetDialogTemplateFinder(
      [](UINT id) { return id == 300 ? &kLoginTemplate : nullptr; });
  Dialog found(300);
  Dialog missing(301);
  SetDialogTemplateFinder(previous);
  EXPECT_EQ(found.GetWindowText(), "Sign in");
  EXPECT_EQ(found.controls().size(), 12u);
  EXPECT_TRUE(missing.controls().empty());
  EXPECT_EQ(missing.GetTemplateId(), 301u);
}

TEST(DialogData, ListEntriesSelectionAndSearch) {
  Dialog dialog;
  dialog.AddControl(10, ControlKind::kListBox, "", kControlSorted);
  dialog.AddControl(11, ControlKind::kListBox, "", kControlMultiSelect);
  dialog.AddControl(12, ControlKind::kEdit);
  for (const char* name : {"delta", "Alpha", "charlie", "bravo", "alpha"}) {
    dialog.AddString(10, name);
  }
  std::vector<std::string> sorted;
  for (int i = 0; i < dialog.GetCount(10); ++i) sorted.push_back(dialog.GetItemText(10, i));
  // The sorted list orders case-insensitively, and "Alpha", added before "alpha", stays ahead of
  // it.
  EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "alpha", "bravo", "charlie", "delta"}));

  struct Search {
    int start;
    const char* text;
    bool exact;
    int found;
  } searches[] = {
      {-1, "ALPHA", true, 0},  {0, "alpha", true, 1}, {1, "alpha", true, 0},  // wraps round
      {-1, "ch", false, 3},    {-1, "al", false, 0},  {-1, "alp", true, LB_ERR},
      {-1, "", false, 0},      {7, "delta", true, 4}, {-1, "echo", false, LB_ERR},
  };
  for (const Search& s : searches) {
    const int found = s.exact ? dialog.FindStringExact(10, s.start, s.text)
                              : dialog.FindString(10, s.start, s.text);
    EXPECT_EQ(found, s.found) << s.text << " from " << s.start;
  }

  // Deleting entry 1 below the selected entry 3 shifts the selection to 2; DeleteString returns
  // the entries left (4, then 3); deleting the selected entry clears the selection.
  EXPECT_EQ(dialog.SetCurSel(10, 3), 3);
  EXPECT_EQ(dialog.DeleteString(10, 1), 4);
  EXPECT_EQ(dialog.GetCurSel(10), 2);  // the selection follows its entry
  EXPECT_EQ(dialog.DeleteString(10, 2), 3);
  EXPECT_EQ(dialog.GetCurSel(10), LB_ERR);
  // Index 3 of three entries, inserting at 9 and the data of a missing entry all fail; missing
  // data reads as 0.
  EXPECT_EQ(dialog.DeleteString(10, 3), LB_ERR);
  EXPECT_EQ(dialog.InsertString(10, 9, "x"), LB_ERR);
  EXPECT_EQ(dialog.GetItemData(10, 9), 0u);

  for (const char* name : {"a", "b", "c", "d"}) dialog.AddString(11, name);
  dialog.SetItemSel(11, 1, TRUE);
  dialog.SetItemSel(11, 3, TRUE);
  // With entries 1 and 3 selected, GetCurSel returns 1; an index of -1 then deselects every entry.
  EXPECT_EQ(dialog.GetSelItems(11), (std::vector<int>{1, 3}));
  EXPECT_EQ(dialog.GetCurSel(11), 1);
  dialog.SetItemSel(11, -1, FALSE);
  EXPECT_TRUE(dialog.GetSelItems(11).empty());

  // List calls on an edit control fail with LB_ERR, or false for ResetContent.
  EXPECT_EQ(dialog.AddString(12, "not a list"), LB_ERR);
  EXPECT_EQ(dialog.GetCount(12), LB_ERR);
  EXPECT_FALSE(dialog.ResetContent(12));
}

TEST(DialogData, NumbersAndSelectionOfEdits) {
  Dialog dialog;
  dialog.AddControl(1, ControlKind::kEdit);
  struct Case {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL translated;
  } cases[] = {
      {"42", TRUE, 42, TRUE},          {" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
      {"-7", FALSE, 0, FALSE},         {"12a", TRUE, 0, FALSE},
      {"", TRUE, 0, FALSE},            {"4294967295", FALSE, 4294967295u, TRUE},
      {"4294967296", FALSE, 0, FALSE},
  };
  for (const Case& c : cases) {
    dialog.SetDlgItemText(1, c.text);
    // Starting at -1 shows that every call writes translated, whether it succeeds or fails.
    BOOL translated = -1;
    EXPECT_EQ(dialog.GetDlgItemInt(1, &translated, c.is_signed), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  // With no sign argument, the UINT form of -12 is printed as signed, "-12".
  dialog.SetDlgItemInt(1, static_cast<UINT>(-12));
  EXPECT_EQ(dialog.GetDlgItemText(1), "-12");

  dialog.SetDlgItemText(1, "hello");
  int start = 0;
  int end = 0;
  // An end of -1 selects to the end of "hello" (0 to 5); reversed bounds come back ordered (1 to
  // 4); a start of -1 leaves an empty selection at 0.
  dialog.SetSel(1, 0, -1);
  dialog.GetSel(1, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 5));
  dialog.SetSel(1, 4, 1);
  dialog.GetSel(1, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 4));
  dialog.SetSel(1, -1, 0);
  dialog.GetSel(1, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 0));
}

}  // namespace
