/*
 * Tests MessageBox and AfxMessageBox with no presenter installed, the helpers that decode a box
 * type into buttons, default button and icon, and the answers ScriptedPresenter gives boxes. With
 * nothing installed a box is answered without confirming, and each box writes one trace line,
 * which TraceCapture collects in g_traced. ScriptedPresenter answers from a queue and reports
 * every mismatch among its Problems.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "platform/ui/ui_trace.h"
#include "tests/platform/ui_trace_capture.h"

namespace {

TEST(MessageBoxNone, AnswersWithoutConfirmingAndTracesOneLine) {
  // SetPresenter returns the presenter it replaced, null when none was installed, so this confirms
  // the none presenter will answer the cases below.
  ASSERT_EQ(SetPresenter(nullptr), nullptr) << "a test left a presenter installed";
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON1, IDCANCEL},  // the default button is not the answer
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_YESNOCANCEL, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDNO},
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_CANCELTRYCONTINUE, IDCANCEL},
      {0xF, IDOK},  // an unknown button set shows OK
      {MB_OK | MB_HELP | MB_TOPMOST | MB_SETFOREGROUND | MB_SYSTEMMODAL, IDOK},
  };
  for (const Case& c : cases) {
    TraceCapture capture;
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", c.type), c.answer) << std::hex << c.type;
    EXPECT_EQ(AfxMessageBox("text", c.type), c.answer) << std::hex << c.type;
    // One trace line for each of the two calls in this round.
    EXPECT_EQ(g_traced.size(), 2u);
  }
}

TEST(MessageBoxNone, TraceLineShowsIconCaptionTextButtonsAndAnswer) {
  TraceCapture capture;
  MessageBox(nullptr, "Line one\r\nLine two", "Gatrix", MB_YESNO | MB_ICONWARNING);
  MessageBox(nullptr, nullptr, nullptr, MB_OK);
  ASSERT_EQ(g_traced.size(), 2u);
  // The CR LF in the text is traced as an escaped \n; null text and caption leave their places
  // empty, and with no icon flag no icon name is traced.
  EXPECT_EQ(g_traced[0], "MessageBox (warning) [Gatrix] Line one\\nLine two {Yes/No} -> No");
  EXPECT_EQ(g_traced[1], "MessageBox  {OK} -> OK");
}

TEST(MessageBoxTypes, ButtonsDefaultAndIcon) {
  struct Case {
    UINT type;
    std::vector<int> buttons;
    int default_button;
    std::string icon;
  } cases[] = {
      {MB_OK, {IDOK}, IDOK, ""},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONSTOP, {IDYES, IDNO}, IDNO, "error"},
      {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, ""},  // past the last button
      {MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONINFORMATION, {IDYES, IDNO, IDCANCEL}, IDCANCEL,
       "information"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2 | MB_ICONQUESTION, {IDABORT, IDRETRY, IDIGNORE},
       IDRETRY, "question"},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, {IDRETRY, IDCANCEL}, IDRETRY, "warning"},
      {MB_OKCANCEL | MB_HELP, {IDOK, IDCANCEL}, IDOK, ""},  // Help never closes a box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBoxButtons(c.type), c.buttons) << std::hex << c.type;
    EXPECT_EQ(MessageBoxDefaultButton(c.type), c.default_button) << std::hex << c.type;
    EXPECT_EQ(MessageBoxIconName(c.type), c.icon) << std::hex << c.type;
  }
  EXPECT_EQ(MB_ICONERROR, MB_ICONHAND);
  EXPECT_EQ(MB_ICONWARNING, MB_ICONEXCLAMATION);
  EXPECT_EQ(MB_ICONINFORMATION, MB_ICONASTERISK);
}

TEST(MessageBoxScripted, RecordsEveryBoxAndChecksItsAnswers) {
  ScriptedPresenter presenter;
  PresenterScope scope(presenter);
  // Answers are used in queue order, each with optional expected text: "Delete" matches the first
  // box, "Saved" does not match "Not saved" yet its OK is still used, and IDRETRY is not offered
  // by a Yes/No box, which then gets No.
  presenter.AnswerBox(IDYES, "Delete").AnswerBox(IDOK, "Saved").AnswerBox(IDRETRY);
  EXPECT_EQ(MessageBox(nullptr, "Delete the user?", "Users", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(AfxMessageBox("Not saved", MB_OK | MB_ICONERROR, 4711), IDOK);  // text mismatch
  EXPECT_EQ(AfxMessageBox("Go on?", MB_YESNO), IDNO);  // Retry is not offered
  // With the queue empty, the default answer serves a box only when it offers that button; "Fine."
  // has only OK and gets OK.
  presenter.SetDefaultAnswer(IDYES);
  EXPECT_EQ(AfxMessageBox("Really?", MB_YESNO), IDYES);
  EXPECT_EQ(AfxMessageBox("Fine.", MB_OK), IDOK);  // the default answer is not offered
  presenter.AnswerBox(IDOK);

  ASSERT_EQ(presenter.boxes().size(), 5u);
  const ShownBox& first = presenter.boxes()[0];
  EXPECT_EQ(first.text, "Delete the user?");
  EXPECT_EQ(first.caption, "Users");
  EXPECT_EQ(first.icon, "question");
  EXPECT_EQ(first.buttons, (std::vector<int>{IDYES, IDNO}));
  const ShownBox& second = presenter.boxes()[1];
  EXPECT_EQ(second.caption, "");
  // AfxMessageBox records its third argument as help_context and passes no caption.
  EXPECT_EQ(second.help_context, 4711u);
  EXPECT_EQ(second.icon, "error");
  EXPECT_EQ(presenter.Problems(),
            (std::vector<std::string>{
                "box \"Not saved\" was not the one expected, \"Saved\"",
                "box \"Go on?\" has no button Retry",
                "box answer OK was never used",
            }));
}

}  // namespace
