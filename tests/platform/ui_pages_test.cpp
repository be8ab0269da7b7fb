/*
 * Tests tab pages. TabbedDialog (template 700) calls AddPage once per tab, handing over a NamePage
 * built from template 710. The two pages share the control ids kList and kEdit, and a script step
 * or answer aimed at those ids reaches only the page under the current tab. A page is released
 * when its tab is deleted, when the tab control is reset and when the dialog is destroyed. The
 * counted object each NamePage holds makes that visible through LiveObjects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "platform/ui/terminal_presenter.h"
#include "tests/platform/counted_object.h"
#include "tests/platform/live_objects.h"

namespace {

constexpr UINT kTabs = 1118;
constexpr UINT kChosen = 1074;
constexpr UINT kList = 1122;  // on both pages
constexpr UINT kEdit = 1124;  // on both pages

const ControlResource kParentControls[] = {
    {kTabs, ControlKind::kTab, 0, "", 0},
    {kChosen, ControlKind::kListBox, 0, "", 0},
    {IDOK, ControlKind::kButton, kControlDefault, "OK", 0},
    {IDCANCEL, ControlKind::kButton, 0, "Cancel", 0},
};
const DialogResource kParentTemplate = {700, "Tabs", kParentControls, std::size(kParentControls)};

const ControlResource kPageControls[] = {
    {kList, ControlKind::kListBox, kControlMultiSelect, "", 0},
    {kEdit, ControlKind::kEdit, 0, "", 0},
};
const DialogResource kPageTemplate = {710, "", kPageControls, std::size(kPageControls)};

// A page that holds a counted reference, so that releasing it shows, and logs what reaches it.
class NamePage : public Dialog {
 public:
  // log points at the parent's log, so page events interleave with the parent's own; the page does
  // not own it.
  NamePage(std::string name, std::vector<std::string>* log)
      : Dialog(kPageTemplate), name(std::move(name)), log_(log) {}

  const std::string name;

 protected:
  // The pages' inits appear in the log in tab order, before any scripted step.
  BOOL OnInitDialog() override {
    for (int i = 0; i < 2; ++i) AddString(kList, name + "-" + std::to_string(i));
    log_->push_back(name + " init");
    return TRUE;
  }
  void OnChange(UINT id) override { log_->push_back(name + " change " + std::to_string(id)); }
  void OnDblClk(UINT id) override { log_->push_back(name + " dblclk " + std::to_string(id)); }

 private:
  // One counted object per live page, so LiveObjects rises by one for each page still held.
  ComPtr<CountedObject> held_ = CountedObject::Make();
  std::vector<std::string>* log_;
};

class TabbedDialog : public Dialog {
 public:
  TabbedDialog() : Dialog(kParentTemplate) {}

  // As a dialog adds its pages: one whose creation failed loses its tab again.
  void AddPages(bool local_fails = false) {
    struct Wanted {
      const char* name;
      const char* label;
      bool fails;
    };
    for (const Wanted& wanted : {Wanted{"local", "Local", local_fails},
                                 Wanted{"domain", "Domain", false}}) {
      // AddPage returns the new tab's index, which DeleteString then uses to remove that tab
      // together with its page.
      const int tab = AddPage(kTabs, std::make_unique<NamePage>(wanted.name, &log), wanted.label);
      if (wanted.fails) DeleteString(kTabs, tab);
    }
  }
  std::string PageName(int index) const {
    // Every page added here is a NamePage, so the cast holds; an index with no page yields "".
    const auto* page = static_cast<const NamePage*>(GetPage(kTabs, index));
    return page ? page->name : "";
  }

  std::vector<std::string> log;

 protected:
  // By the time this runs the current page is already the newly chosen one.
  void OnSelChange(UINT id) override {
    const auto* shown = static_cast<const NamePage*>(GetCurrentPage(kTabs));
    log.push_back("selchange " + std::to_string(id) + " " + (shown ? shown->name : "none"));
  }
};

TEST(DialogPages, ActionsReachOnlyTheShownPage) {
  ScriptedPresenter presenter;
  PresenterScope scope(presenter);
  TabbedDialog dialog;
  dialog.AddPages();
  ASSERT_EQ(dialog.GetCount(kTabs), 2);
  Dialog* local = dialog.GetPage(kTabs, 0);
  Dialog* domain = dialog.GetPage(kTabs, 1);
  // The first Type goes to local, the page under tab 0; Select switches to domain, so the later
  // list and edit steps reach only domain.
  presenter.OnDialog(700)
      .Type(kEdit, "ann")
      .Select(kTabs, 1)
      .Type(kEdit, "ben")
      .Select(kTabs, 1)  // the current tab again: no change, no handler
      .SelectText(kList, "domain-1")
      .DoubleClick(kList, 0)
      .Inspect([&](Dialog& d) {
        EXPECT_EQ(local->GetDlgItemText(kEdit), "ann");
        EXPECT_EQ(domain->GetDlgItemText(kEdit), "ben");
        EXPECT_FALSE(local->IsWindowVisible(kEdit));
        EXPECT_TRUE(domain->IsWindowVisible(kEdit));
        EXPECT_FALSE(local->IsPageShown());
        // Through the parent, kList resolves to the shown page's list.
        EXPECT_EQ(d.GetControl(kList)->entries[0].text, "domain-0");
        EXPECT_EQ(d.GetFocusId(), kList);
        // The shown page shares the parent's window handle.
        EXPECT_EQ(domain->GetSafeHwnd(), d.GetSafeHwnd());
        d.ShowWindow(kTabs, SW_HIDE);  // hides every page with it
      })
      .Type(kEdit, "cat")
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(domain->GetDlgItemText(kEdit), "ben");
  EXPECT_EQ(domain->GetSelItems(kList), std::vector<int>{0});
  EXPECT_EQ(dialog.log,
            (std::vector<std::string>{"local init", "domain init", "local change 1124",
                                      "selchange 1118 domain", "domain change 1124",
                                      "domain dblclk 1122"}));
  // After the tab control is hidden, kEdit no longer resolves to any control.
  EXPECT_EQ(presenter.dialogs()[0].events.at(6), "type 1124 \"cat\": no such control");
  EXPECT_TRUE(presenter.Problems().empty());
}

TEST(DialogPages, AnswersSwitchTabsAndThePrintShowsOnlyTheShownPage) {
  FILE* answers = std::tmpfile();
  FILE* output = std::tmpfile();
  ASSERT_TRUE(answers && output);
  std::fputs("type 1124 ann\nselect 1118 1\n\nok\n", answers);
  std::rewind(answers);
  {
    // A terminal presenter with no terminal (-1) whose answers come from the temporary file; the
    // empty answer line asks for the form to be printed again.
    TerminalPresenter terminal(-1, output, output);
    terminal.AnswerFrom(fileno(answers));
    PresenterScope scope(terminal);
    TabbedDialog dialog;
    dialog.AddPages();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPage(kTabs, 0)->GetDlgItemText(kEdit), "ann");
    EXPECT_EQ(dialog.log.at(3), "selchange 1118 domain");
  }
  std::rewind(output);
  std::string shown;
  for (int c; (c = std::fgetc(output)) != EOF;) shown.push_back(static_cast<char>(c));
  std::fclose(answers);
  std::fclose(output);

  // The form printed at the start, then the last one: the one the empty answer line asked for.
  const size_t second = shown.find("--- Tabs ---", shown.find("--- Tabs ---") + 1);
  ASSERT_NE(second, std::string::npos) << shown;
  const std::string before = shown.substr(0, second);
  const std::string after = shown.substr(shown.rfind("--- Tabs ---"));
  // In the first print tab 0 carries the '*' and only local's list is shown; in the last, tab 1
  // does and only domain's; "ann" lives on the hidden local page, so it is absent from the last
  // print.
  EXPECT_NE(before.find("0:*Local  1: Domain"), std::string::npos) << shown;
  EXPECT_NE(before.find("local-0"), std::string::npos) << shown;
  EXPECT_EQ(before.find("domain-0"), std::string::npos) << shown;
  EXPECT_NE(after.find("0: Local  1:*Domain"), std::string::npos) << shown;
  EXPECT_NE(after.find("domain-0"), std::string::npos) << shown;
  EXPECT_EQ(after.find("local-0"), std::string::npos) << shown;
  EXPECT_EQ(after.find("\"ann\""), std::string::npos) << shown;
}

TEST(DialogPages, PagesGoWithTheirTabsAndWithTheDialog) {
  const long live = LiveObjects();
  {
    TabbedDialog dialog;
    std::vector<std::string> log;
    // kChosen is a list box, not a tab control, so AddPage fails with -1 and the page is released
    // at once.
    EXPECT_EQ(dialog.AddPage(kChosen, std::make_unique<NamePage>("stray", &log), "x"), -1);
    EXPECT_EQ(LiveObjects(), live) << "a page that found no tab control is released";

    // The failed local tab is deleted with its page, leaving "Domain" at index 0 as the current
    // tab and one page alive.
    dialog.AddPages(/*local_fails=*/true);
    ASSERT_EQ(dialog.GetCount(kTabs), 1);
    EXPECT_EQ(dialog.GetItemText(kTabs, 0), "Domain");
    EXPECT_EQ(dialog.PageName(0), "domain");
    EXPECT_EQ(dialog.GetCurSel(kTabs), 0) << "the first tab left is the current one";
    EXPECT_EQ(LiveObjects(), live + 1);

    // Resetting the tab control releases every page, and their controls no longer resolve through
    // the dialog.
    dialog.ResetContent(kTabs);
    EXPECT_EQ(dialog.GetCurrentPage(kTabs), nullptr);
    EXPECT_EQ(dialog.GetControl(kEdit), nullptr);
    EXPECT_EQ(LiveObjects(), live);

    dialog.AddPages();
    EXPECT_EQ(LiveObjects(), live + 2);
  }
  // Destroying the dialog releases the two remaining pages.
  EXPECT_EQ(LiveObjects(), live);
}

}  // namespace
