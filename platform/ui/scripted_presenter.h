// The presenter of tests: answers boxes from a queue, drives each dialog from a script of user
// actions (which run the dialog's handlers as a person's would), and records every box and every
// dialog run with its events. A password edit's text is never recorded, only that it was filled.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/presenter.h"

class DialogScript {
 public:
  DialogScript& Type(UINT id, std::string text);
  DialogScript& Select(UINT id, int index);
  DialogScript& SelectText(UINT id, std::string text);  // the entry with exactly this text
  DialogScript& SelectMany(UINT id, std::vector<int> indexes);
  DialogScript& DoubleClick(UINT id, int index);
  DialogScript& Slide(UINT id, int position);
  DialogScript& Click(UINT id);
  DialogScript& SetCheck(UINT id, bool checked);  // clicks only when the state differs
  DialogScript& Focus(UINT id);
  DialogScript& OK();      // clicks the OK button
  DialogScript& Cancel();  // clicks the Cancel button
  DialogScript& Enter();
  DialogScript& Escape();
  // Runs `check` at this point of the script, to look at the dialog between actions.
  DialogScript& Inspect(std::function<void(Dialog&)> check);

 private:
  friend class ScriptedPresenter;
  enum class Kind {
    kType, kSelect, kSelectText, kSelectMany, kDoubleClick, kSlide, kClick, kSetCheck, kFocus,
    kEnter, kEscape, kInspect,
  };
  struct Step {
    Kind kind;
    UINT id = 0;
    int index = 0;
    std::string text;
    std::vector<int> indexes;
    std::function<void(Dialog&)> check;
  };
  DialogScript& Add(Step step);

  std::vector<Step> steps_;
};

struct ShownBox {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  DWORD help_context = 0;
  std::vector<int> buttons;
  int default_button = 0;
  std::string icon;  // as MessageBoxIconName names it
  int answer = 0;
};

struct DialogRun {
  UINT template_id = 0;
  std::string title;  // as shown, after initialisation
  // "type 1045 \"abc\"", "type 1079 (password)", "click 1047", "ok", "box \"...\" -> No",
  // "beep", "dialog 209", ...; a refused action ends in ": disabled" and the like.
  std::vector<std::string> events;
  int end_code = 0;
};

class ScriptedPresenter : public Presenter {
 public:
  // The next box is answered `answer`; with `expected_text`, its text must contain it.
  ScriptedPresenter& AnswerBox(int answer, std::string expected_text = {});
  // Answer to boxes beyond the queue: 0 (the default) answers as the none presenter does,
  // another id answers that id when the box offers it.
  void SetDefaultAnswer(int answer) { default_answer_ = answer; }
  // The script of the next run of the dialog with this template id; runs take scripts in order.
  DialogScript& OnDialog(UINT template_id);

  const std::vector<ShownBox>& boxes() const { return boxes_; }
  const std::vector<DialogRun>& dialogs() const { return dialogs_; }
  int beeps() const { return beeps_; }
  // What did not go as scripted: unused answers and scripts, box texts or answers that did not
  // fit, dialogs without a script, steps left after their dialog ended.
  std::vector<std::string> Problems() const;

  int ShowMessageBox(const MessageBoxRequest& box) override;
  void RunDialog(Dialog& dialog) override;
  void Beep(UINT type) override;

 private:
  struct BoxAnswer {
    int answer;
    std::string expected_text;
  };
  void AddEvent(std::string event);
  void RunStep(Dialog& dialog, const DialogScript::Step& step);

  std::deque<BoxAnswer> answers_;
  int default_answer_ = 0;
  std::map<UINT, std::deque<DialogScript>> scripts_;
  std::vector<ShownBox> boxes_;
  std::vector<DialogRun> dialogs_;
  std::vector<size_t> running_;  // runs under way, innermost last
  std::vector<std::string> problems_;
  int beeps_ = 0;
};
