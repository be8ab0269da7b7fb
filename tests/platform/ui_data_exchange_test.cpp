/*
 * Tests dialog data exchange through a scripted presenter. FormDialog's DoDataExchange puts count,
 * level and name into their controls when the dialog opens and reads them back on OK. A failed
 * check shows one warning box owned by the dialog and keeps it open with focus on the offending
 * control. Slides outside the slider's range, or on a control that is not a slider, are refused
 * and logged. PresenterScope installs the presenter for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"

namespace {

constexpr UINT kCount = 10;
constexpr UINT kLevel = 11;
constexpr UINT kNameEdit = 12;

// Members exchanged with an integer edit, a slider of 0 to 4 and a text of at most 5 characters.
class FormDialog : public Dialog {
 public:
  // 600 is the id that presenter.OnDialog(600) matches to choose the script.
  FormDialog(int count, int level, std::string name)
      : Dialog(600), count(count), level(level), name(std::move(name)) {
    SetWindowText("Form");
    AddControl(kCount, ControlKind::kEdit);
    AddControl(kLevel, ControlKind::kSlider);
    AddControl(kNameEdit, ControlKind::kEdit);
    AddControl(IDOK, ControlKind::kButton, "OK");
    AddControl(IDCANCEL, ControlKind::kButton, "Cancel");
  }
  int count;
  int level;
  std::string name;
  int scrolls = 0;

 protected:
  // The range is set before calling the base, so level 9 in the first test already shows as 4, the
  // range's end.
  BOOL OnInitDialog() override {
    SetRange(kLevel, 0, 4);
    return Dialog::OnInitDialog();
  }
  // The order of exchanges decides which failure is reported first; in the refusal test, count's
  // errors come before the name's.
  void DoDataExchange(DataExchange& exchange) override {
    ExchangeText(exchange, kCount, count);
    ExchangeSlider(exchange, kLevel, level);
    ExchangeText(exchange, kNameEdit, name);
    // The limit counts characters, not bytes, so "àbcdefg" is kept as "àbcde".
    ValidateMaxChars(exchange, kNameEdit, name, 5);
  }
  // Counts scroll notifications; a refused slide or a slide to the current position adds none.
  void OnScroll(UINT) override { ++scrolls; }
};

class DataExchangeTest : public testing::Test {
 protected:
  // Also checks that every box used the warning icon and had the dialog as owner.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : presenter.boxes()) {
      EXPECT_EQ(box.icon, "warning");
      EXPECT_NE(box.owner, nullptr) << "the dialog owns the box";
      texts.push_back(box.text);
    }
    return texts;
  }

  ScriptedPresenter presenter;
  PresenterScope scope{presenter};
};

TEST_F(DataExchangeTest, MembersAreShownAndTakenBackOnOk) {
  FormDialog dialog(7, 9, "abc");  // a level beyond the range shows as its end
  presenter.OnDialog(600)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(kCount), "7");
        EXPECT_EQ(d.GetPos(kLevel), 4);
        EXPECT_EQ(d.GetDlgItemText(kNameEdit), "abc");
      })
      .Type(kCount, " -12 ")
      .Slide(kLevel, 1)
      .Type(kNameEdit, "àbcdefg")  // the limit the exchange set cuts at a character boundary
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Spaces around " -12 " are ignored when the number is read back.
  EXPECT_EQ(dialog.count, -12);
  EXPECT_EQ(dialog.level, 1);
  EXPECT_EQ(dialog.name, "àbcde");
  EXPECT_EQ(dialog.scrolls, 1);
  EXPECT_TRUE(presenter.boxes().empty());
  EXPECT_TRUE(presenter.Problems().empty());
}

TEST_F(DataExchangeTest, EachRefusalShowsOneBoxAndKeepsTheDialogOpen) {
  // A stored text longer than the limit is there before the limit; typing never exceeds it.
  FormDialog dialog(0, 0, "toolong");
  presenter.OnDialog(600)
      .Type(kCount, "12x")
      .OK()
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetFocusId(), kCount); })
      .Type(kCount, "99999999999")  // beyond an int
      .OK()
      .Type(kCount, "3")
      .OK()
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetFocusId(), kNameEdit); })
      .Type(kNameEdit, "short")
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Three refusals in order: "12x" is not an integer, the 11-digit value overflows an int, and
  // then, with count valid, the stored seven-character name exceeds 5.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{NotAnIntegerMessage(), NotAnIntegerMessage(),
                                                  TooManyCharactersMessage(5)}));
  EXPECT_EQ(dialog.count, 3);
  EXPECT_EQ(dialog.name, "short");
}

TEST_F(DataExchangeTest, ASliderTakesOnlyPositionsInItsRange) {
  FormDialog dialog(0, 2, "");
  presenter.OnDialog(600)
      .Slide(kLevel, 5)
      .Slide(kLevel, -1)
      .Slide(kLevel, 2)  // where it is: no scroll
      .Slide(kCount, 1)
      .Slide(kLevel, 4)
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Each scripted action is logged with its reason for refusal; "end 1" is the IDOK result.
  EXPECT_EQ(presenter.dialogs()[0].events,
            (std::vector<std::string>{"slide 11 5: outside the range",
                                      "slide 11 -1: outside the range", "slide 11 2",
                                      "slide 10 1: not that kind of control", "slide 11 4", "ok",
                                      "end 1"}));
  EXPECT_EQ(dialog.level, 4);
  EXPECT_EQ(dialog.scrolls, 1);

  // A new range pulls the position into it, whichever way round its ends are given.
  Dialog plain;
  plain.AddControl(kLevel, ControlKind::kSlider);
  EXPECT_TRUE(plain.SetPos(kLevel, 80));
  // The ends are taken in either order, and position 80 is pulled down to 10, the top of the
  // range.
  EXPECT_TRUE(plain.SetRange(kLevel, 10, 0));
  EXPECT_EQ(plain.GetPos(kLevel), 10);
  // SetPos on a control the dialog lacks returns false.
  EXPECT_FALSE(plain.SetPos(kCount, 1));
}

}  // namespace
