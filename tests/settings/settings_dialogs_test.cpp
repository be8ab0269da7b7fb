// The settings dialogs: the cleaning and sorting of their texts, and each dialog as a user
// drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/scripted_presenter.h"
#include "resources/ids.h"
#include "settings/audit_list_dialog.h"
#include "settings/auto_lock_out_dialog.h"
#include "settings/plant_areas_dialog.h"
#include "settings/prompt_text_dialog.h"
#include "settings/settings_text_cleaning.h"
#include "tests/module/extension_language.h"

namespace {

// With a two-byte piece such as "é", the result has times characters but twice as many bytes,
// which the cases below rely on.
std::string Repeat(std::string_view piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// `count` lines, each followed by CR LF, named by `name(i)`.
template <typename Name>
std::string Lines(int count, Name name) {
  std::string text;
  for (int i = 0; i < count; ++i) text += name(i) + "\r\n";
  return text;
}

// Blanks are trimmed from each line, blank lines are dropped, each kept line ends in CR LF, and a
// line over 255 characters is cut with the cut flag set.
TEST(SettingsTextCleaning, AuditListLines) {
  const std::string a255 = Repeat("a", 255);
  const std::string e255 = Repeat("é", 255);
  struct Case {
    std::string typed;
    std::string cleaned;
    bool cut;
  };
  // Example: " a \r\n\r\nb" trims to "a", drops the empty line and gives "b" its CR LF, giving
  // "a\r\nb\r\n"; 255 "a"s plus "b" keep 255 and set cut.
  const Case cases[] = {
      {"", "", false},
      {" a \r\n\r\nb", "a\r\nb\r\n", false},
      {"\t\v\f x y \r\n   \r\n", "x y\r\n", false},
      {"à\xC2\xA0\r\n", "à\xC2\xA0\r\n", false},  // bytes of a character are never blanks
      {"a\nb\rc", "a\nb\rc\r\n", false},          // only CR LF ends a line
      {a255, a255 + "\r\n", false},
      {a255 + "b", a255 + "\r\n", true},
      {" " + e255 + "é ", e255 + "\r\n", true},  // characters counted, cut between them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const CleanedAuditList cleaned = CleanAuditList(c.typed);
    EXPECT_EQ(cleaned.text, c.cleaned);
    EXPECT_EQ(cleaned.cut, c.cut);
  }
}

// The limit here is 50 characters, and blank lines stay in the text but yield no name; for example
// "  " + 50 "a"s + "bc " trims to 52 characters and is cut to 50, while the empty line after it
// stays.
TEST(SettingsTextCleaning, PlantAreaLines) {
  const std::string a50 = Repeat("a", 50);
  struct Case {
    std::string typed;
    std::string cleaned;
    std::vector<std::string> names;
    bool cut;
  };
  const Case cases[] = {
      {"", "", {}, false},
      {"Beta\r\n alpha\r\n\r\nGamma ", "Beta\r\nalpha\r\n\r\nGamma\r\n",
       {"Beta", "alpha", "Gamma"}, false},
      {a50 + "\r\n", a50 + "\r\n", {a50}, false},
      {"  " + a50 + "bc \r\n\r\nx", a50 + "\r\n\r\nx\r\n", {a50, "x"}, true},
      {Repeat("ü", 51), Repeat("ü", 50) + "\r\n", {Repeat("ü", 50)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const CleanedPlantAreas cleaned = CleanPlantAreas(c.typed);
    EXPECT_EQ(cleaned.text, c.cleaned);
    EXPECT_EQ(cleaned.names.names(), c.names);
    EXPECT_EQ(cleaned.cut, c.cut);
  }
}

// The order of bubble passes: repeated SwapIfGreaterNoCase until none swaps.
std::vector<std::string> BubbleSorted(std::vector<std::string> names) {
  // This is a reference order for the stable sort: names that compare equal keep the order in
  // which they were added.
  StringList list;
  for (std::string& name : names) list.Add(std::move(name));
  for (bool swapped = true; swapped;) {
    swapped = false;
    // The call comes before `||`, so every adjacent pair is tried on each pass even after a swap;
    // the loop ends after a pass that swaps nothing.
    for (int i = 0; i + 1 < list.GetSize(); ++i) swapped = list.SwapIfGreaterNoCase(i) || swapped;
  }
  return list.names();
}

// "_x" sorts before "A", so letters compare as lowercase ('_' lies below 'a'); with duplicate
// dropping, "A" beats the later "a" and "ab" beats "AB", while non-ASCII letters are not folded
// and both spellings stay.
TEST(SettingsTextCleaning, SortFoldsAsciiLettersKeepsOrderOfEqualsAndDropsLaterDuplicates) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> sorted;  // duplicates dropped
  };
  const Case cases[] = {
      {{}, {}},
      {{"b", "A", "_x"}, {"_x", "A", "b"}},
      {{"Beta", "alpha", "ALPHA", "Gamma"}, {"alpha", "Beta", "Gamma"}},
      {{"ab", "A", "a", "AB"}, {"A", "ab"}},
      {{"Ärger", "zebra", "äRGER"}, {"zebra", "Ärger", "äRGER"}},  // only ASCII letters fold
      {{"x1", "X0", "x0", "X1"}, {"X0", "x1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.names));
    StringList list;
    for (const std::string& name : c.names) list.Add(name);
    // The copy lets the same input be sorted once keeping duplicates and once dropping them.
    StringList kept = list;
    kept.SortNoCase(false);
    EXPECT_EQ(kept.names(), BubbleSorted(c.names)) << "equal names keep their order";
    list.SortNoCase(true);
    EXPECT_EQ(list.names(), c.sorted);
  }
  EXPECT_EQ(SortedPlantAreas({}), "");
}

// Each dialog with its template from the language library and the scripted presenter.
class SettingsDialogTest : public ExtensionLanguageTest {
 protected:
  // Each message box must be a warning with only an OK button and an owner; texts come back as
  // "caption: text" to compare with Box().
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : presenter_.boxes()) {
      EXPECT_EQ(box.icon, "warning") << box.text;
      EXPECT_EQ(box.buttons, std::vector<int>{IDOK}) << box.text;
      EXPECT_NE(box.owner, nullptr) << box.text;
      texts.push_back(box.caption + ": " + box.text);
    }
    return texts;
  }
  static std::string Box(int caption_id, const std::string& text) {
    return LoadResourceString(caption_id) + ": " + text;
  }
  static std::string Box(int caption_id, int text_id) {
    return Box(caption_id, LoadResourceString(text_id));
  }

  // Members are built in declaration order, so presenter_ exists before scope_ routes dialogs to
  // it and is destroyed after it; module_ makes resource strings load from the extension's
  // language library.
  ModuleStateScope module_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
};

// A clean list closes on the first OK; a list with a cut line stays open on the first OK, showing
// the cleaned text and one warning, and closes on the second.
TEST_F(SettingsDialogTest, AuditListClosesCleanedOrStaysOpenShowingACutLine) {
  AuditListDlg clean(" a \r\n\r\nb");
  presenter_.OnDialog(213)
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1088), " a \r\n\r\nb"); })
      .OK();
  EXPECT_EQ(clean.DoModal(), IDOK);
  EXPECT_EQ(clean.list(), "a\r\nb\r\n");

  const std::string a255 = Repeat("a", 255);
  AuditListDlg cut("");
  presenter_.OnDialog(213)
      .Type(1088, "x\r\n\r\n" + a255 + "b")
      .OK()
      .Inspect([&](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1088), "x\r\n" + a255 + "\r\n"); })
      .OK();
  EXPECT_EQ(cut.DoModal(), IDOK);
  EXPECT_EQ(cut.list(), "x\r\n" + a255 + "\r\n");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{Box(IDS_AUDIT_LIST_CAPTION,
                                                      IDS_AUDIT_LIST_LINE_CUT)});

  AuditListDlg cancelled(" a ");
  presenter_.OnDialog(213).Type(1088, "").Cancel();
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  // Cancel takes and cleans nothing: the typed "" is dropped and the list stays exactly as given.
  EXPECT_EQ(cancelled.list(), " a ") << "Cancel takes and cleans nothing";
  EXPECT_TRUE(presenter_.Problems().empty());
}

// Mode 0 gives the approval title, mode 1 the verify title and mode 2 an empty title, while the
// prompt text is kept as typed, blanks included.
TEST_F(SettingsDialogTest, PromptTitleFollowsTheMode) {
  const struct {
    int mode;
    std::string title;
  } cases[] = {{0, LoadResourceString(IDS_APPROVAL_PROMPT_TITLE)},
               {1, LoadResourceString(IDS_VERIFY_PROMPT_TITLE)},
               {2, ""}};
  for (const auto& c : cases) {
    PromptTextDlg dialog("Sign here", c.mode);
    presenter_.OnDialog(212)
        .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1087), "Sign here"); })
        .Type(1087, "Line 1\r\n Line 2 ")
        .OK();
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.prompt(), "Line 1\r\n Line 2 ") << "a prompt is taken as typed";
    EXPECT_EQ(presenter_.dialogs().back().title, c.title);
  }
  // This keeps the mode 1 case from passing merely because the title and the string are both
  // empty.
  EXPECT_FALSE(LoadResourceString(IDS_VERIFY_PROMPT_TITLE).empty());
}

TEST_F(SettingsDialogTest, PlantAreasAreSortedAndRefusedWhenTooManyOrTooLong) {
  // "ALPHA" is dropped as a later duplicate of "alpha", the empty line is dropped, and the rest
  // comes back sorted with CR LF after each name.
  PlantAreasDlg sorted("Beta\r\nalpha\r\nALPHA\r\n\r\nGamma");
  presenter_.OnDialog(218).OK();
  EXPECT_EQ(sorted.DoModal(), IDOK);
  EXPECT_EQ(sorted.GetResult(), "alpha\r\nBeta\r\nGamma\r\n");

  // Duplicates count: 1201 names over three distinct ones are too many, 1200 are not.
  const auto name = [](int i) { return std::string(i % 3 == 0 ? "A" : i % 3 == 1 ? "b" : "a"); };
  const std::string too_many = Lines(1201, name);
  PlantAreasDlg counted(too_many);
  presenter_.OnDialog(218)
      .OK()
      .Inspect([&](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1108), too_many); })
      .Type(1108, Lines(1200, name) + "\r\n  \r\n")
      .OK();
  EXPECT_EQ(counted.DoModal(), IDOK);
  // "a" comes after "A" and folds to it, so only "A" and "b" remain; the trailing empty and blank
  // lines do not count toward the 1200.
  EXPECT_EQ(counted.GetResult(), "A\r\nb\r\n");

  const std::string a51 = Repeat("a", 51);
  // The first OK trims "x", keeps the empty line, cuts the 51 "a"s to 50 (a51.substr(1)) and stays
  // open; the second OK accepts, sorts the 50 "a"s before "x" and drops the empty line.
  PlantAreasDlg cut("x \r\n\r\n" + a51);
  presenter_.OnDialog(218)
      .OK()
      .Inspect([&](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1108), "x\r\n\r\n" + a51.substr(1) + "\r\n");
      })
      .OK();
  EXPECT_EQ(cut.DoModal(), IDOK);
  EXPECT_EQ(cut.GetResult(), a51.substr(1) + "\r\nx\r\n");

  // Across the three dialogs there are just two boxes, the count limit first and then the cut
  // line.
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{
                Box(IDS_PLANT_AREAS_CAPTION, "At most 1200 plant areas can be defined."),
                Box(IDS_PLANT_AREAS_CAPTION, IDS_PLANT_AREA_CUT)}));

  PlantAreasDlg empty("");
  presenter_.OnDialog(218).OK();
  EXPECT_EQ(empty.DoModal(), IDOK);
  EXPECT_EQ(empty.GetResult(), "");
  EXPECT_TRUE(presenter_.Problems().empty());
}

// Slider position 11 is refused before any OK. Then the OKs report "ten", then the 51-character
// text rather than 61, then 61 and -1 as out of range; only 60 with speed 10 is accepted.
TEST_F(SettingsDialogTest, LockOutStartsFromItsValuesAndRefusesOneProblemAtATime) {
  const std::string text51 = Repeat("z", 51);
  AutoLockOutDlg dialog(5, 7, text51);
  presenter_.OnDialog(219)
      .Inspect([&](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1009), "5");
        EXPECT_EQ(d.GetPos(1010), 7);
        EXPECT_EQ(d.GetDlgItemText(1011), text51);
      })
      .Slide(1010, 11)
      .Type(1009, "ten")
      .OK()
      .Type(1009, "61")
      .OK()
      .Type(1011, text51)  // typing is held to the limit
      .OK()
      .Type(1009, "-1")
      .OK()
      .Type(1009, "60")
      .Slide(1010, 10)
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  const std::string range = Box(IDS_LOCK_OUT_CAPTION, IDS_LOCK_OUT_TIMEOUT_RANGE);
  // The two data-exchange messages have an empty caption, so their boxes start with ": ".
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{": " + NotAnIntegerMessage(),
                                                  ": " + TooManyCharactersMessage(50), range,
                                                  range}));
  EXPECT_EQ(presenter_.dialogs()[0].events[0], "slide 1010 11: outside the range");
  EXPECT_EQ(dialog.timeout(), 60);
  EXPECT_EQ(dialog.speed(), 10);
  EXPECT_EQ(dialog.text(), text51.substr(1));
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
