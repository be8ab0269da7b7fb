/*
 * Drives the user interface in tests and records what it did. DialogScript builders append Steps;
 * ScriptedPresenter queues box answers and per-template scripts, and RunDialog replays one script
 * through a DialogDriver. Events go to the innermost run under way, which running_ tracks as
 * indexes into dialogs_, so boxes, beeps and nested dialogs raised by handlers land in the run
 * that caused them. Mismatches are collected in problems_ rather than stopping the test, and
 * Problems adds any unused answers and scripts when asked.
 */
#include "platform/ui/scripted_presenter.h"

#include <algorithm>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"

namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted.append(text).append("\"");
  return quoted;
}

}  // namespace

DialogScript& DialogScript::Add(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

// Each builder fills only the Step fields its Kind reads; index carries the position for kSlide
// and 1 or 0 for kSetCheck.
DialogScript& DialogScript::Type(UINT id, std::string text) {
  return Add({Kind::kType, id, 0, std::move(text), {}, {}});
}
DialogScript& DialogScript::Select(UINT id, int index) {
  return Add({Kind::kSelect, id, index, {}, {}, {}});
}
DialogScript& DialogScript::SelectText(UINT id, std::string text) {
  return Add({Kind::kSelectText, id, 0, std::move(text), {}, {}});
}
DialogScript& DialogScript::SelectMany(UINT id, std::vector<int> indexes) {
  return Add({Kind::kSelectMany, id, 0, {}, std::move(indexes), {}});
}
DialogScript& DialogScript::DoubleClick(UINT id, int index) {
  return Add({Kind::kDoubleClick, id, index, {}, {}, {}});
}
DialogScript& DialogScript::Slide(UINT id, int position) {
  return Add({Kind::kSlide, id, position, {}, {}, {}});
}
DialogScript& DialogScript::Click(UINT id) { return Add({Kind::kClick, id, 0, {}, {}, {}}); }
DialogScript& DialogScript::SetCheck(UINT id, bool checked) {
  return Add({Kind::kSetCheck, id, checked ? 1 : 0, {}, {}, {}});
}
DialogScript& DialogScript::Focus(UINT id) { return Add({Kind::kFocus, id, 0, {}, {}, {}}); }
DialogScript& DialogScript::OK() { return Click(IDOK); }
DialogScript& DialogScript::Cancel() { return Click(IDCANCEL); }
DialogScript& DialogScript::Enter() { return Add({Kind::kEnter, 0, 0, {}, {}, {}}); }
DialogScript& DialogScript::Escape() { return Add({Kind::kEscape, 0, 0, {}, {}, {}}); }
DialogScript& DialogScript::Inspect(std::function<void(Dialog&)> check) {
  return Add({Kind::kInspect, 0, 0, {}, {}, std::move(check)});
}

ScriptedPresenter& ScriptedPresenter::AnswerBox(int answer, std::string expected_text) {
  answers_.push_back({answer, std::move(expected_text)});
  return *this;
}

// operator[] creates the template's queue on first use, and the returned reference stays valid as
// more scripts are queued, because deque::emplace_back does not invalidate references to existing
// elements.
DialogScript& ScriptedPresenter::OnDialog(UINT template_id) {
  return scripts_[template_id].emplace_back();
}

// Works on a copy, so it can be called more than once. Any answer still queued and any template
// with scripts left counts as a problem, one line per template, e.g. "2 script(s) of dialog 209
// never ran".
std::vector<std::string> ScriptedPresenter::Problems() const {
  std::vector<std::string> problems = problems_;
  for (const BoxAnswer& unused : answers_) {
    problems.push_back("box answer " + std::string(MessageBoxButtonName(unused.answer)) +
                       " was never used");
  }
  for (const auto& [id, scripts] : scripts_) {
    if (!scripts.empty()) {
      problems.push_back(std::to_string(scripts.size()) + " script(s) of dialog " +
                         std::to_string(id) + " never ran");
    }
  }
  return problems;
}

// An event raised while no dialog run is under way, such as a box shown outside any dialog, is
// dropped; the box itself is still kept in boxes_.
void ScriptedPresenter::AddEvent(std::string event) {
  if (!running_.empty()) dialogs_[running_.back()].events.push_back(std::move(event));
}

int ScriptedPresenter::ShowMessageBox(const MessageBoxRequest& box) {
  ShownBox shown;
  shown.owner = box.owner;
  shown.text = box.text;
  shown.caption = box.caption;
  shown.type = box.type;
  shown.help_context = box.help_context;
  shown.buttons = MessageBoxButtons(box.type);
  shown.default_button = MessageBoxDefaultButton(box.type);
  shown.icon = MessageBoxIconName(box.type);

  // Zero means no scripted answer applied. A queued answer naming a button the box lacks falls
  // through to the default below, but its queue entry is still consumed.
  int answer = 0;
  if (!answers_.empty()) {
    const BoxAnswer scripted = std::move(answers_.front());
    answers_.pop_front();
    // An empty expected_text is found at position 0 of any text, so an answer queued without one
    // fits every box.
    if (box.text.find(scripted.expected_text) == std::string::npos) {
      problems_.push_back("box " + Quoted(box.text) + " was not the one expected, " +
                          Quoted(scripted.expected_text));
    }
    if (OffersButton(shown.buttons, scripted.answer)) {
      answer = scripted.answer;
    } else {
      problems_.push_back("box " + Quoted(box.text) + " has no button " +
                          MessageBoxButtonName(scripted.answer));
    }
  }
  if (answer == 0) {
    // default_answer_ is used only when OffersButton finds it among the box's buttons; otherwise
    // the box gets the same answer the none presenter would give.
    answer = OffersButton(shown.buttons, default_answer_) ? default_answer_
                                                    : NonConfirmingAnswer(box.type);
  }
  shown.answer = answer;
  AddEvent("box " + Quoted(box.text) + " -> " + MessageBoxButtonName(answer));
  boxes_.push_back(std::move(shown));
  return answer;
}

void ScriptedPresenter::Beep(UINT) {
  ++beeps_;
  AddEvent("beep");
}

void ScriptedPresenter::RunDialog(Dialog& dialog) {
  const UINT id = dialog.GetTemplateId();
  AddEvent("dialog " + std::to_string(id));
  // run is this run's index in dialogs_. It is kept as an index and not a reference, because
  // nested runs push onto dialogs_ and may reallocate it.
  const size_t run = dialogs_.size();
  dialogs_.push_back({id, dialog.GetWindowText(), {}, 0});
  running_.push_back(run);

  // The script leaves the queue before it runs, so that a dialog that its own handlers open
  // again takes the next script.
  DialogScript script;
  auto queue = scripts_.find(id);
  if (queue == scripts_.end() || queue->second.empty()) {
    problems_.push_back("dialog " + std::to_string(id) + " ran without a script");
  } else {
    script = std::move(queue->second.front());
    queue->second.pop_front();
  }

  // Stops at the first step found after the dialog ended and reports how many were left. With 5
  // steps and the dialog ending during the step at i=1, the check at i=2 reports 3.
  for (size_t i = 0; i < script.steps_.size(); ++i) {
    if (dialog.IsEnded()) {
      problems_.push_back("dialog " + std::to_string(id) + " ended with " +
                          std::to_string(script.steps_.size() - i) + " step(s) left");
      break;
    }
    RunStep(dialog, script.steps_[i]);
  }
  // A script that leaves the dialog open ends with a close-box close, recorded as a "close" event
  // before it happens.
  if (!dialog.IsEnded()) {
    AddEvent("close");
    DialogDriver(dialog).Close();
  }
  // Written through run, which still points at this run even if nested dialogs grew dialogs_. The
  // running_ entry is popped last, so every event up to here goes to this run.
  dialogs_[run].end_code = dialog.GetEndCode();
  dialogs_[run].events.push_back("end " + std::to_string(dialog.GetEndCode()));
  running_.pop_back();
}

void ScriptedPresenter::RunStep(Dialog& dialog, const DialogScript::Step& step) {
  using Kind = DialogScript::Kind;
  DialogDriver driver(dialog);
  const std::string id = std::to_string(step.id);
  std::string event;
  switch (step.kind) {
    // A password edit's text is kept out of the event, which records only "(password)"; when
    // GetControl finds no control, the text is quoted as for any edit.
    case Kind::kType: {
      const DialogControl* control = dialog.GetControl(step.id);
      const bool password = control && control->kind == ControlKind::kPasswordEdit;
      event = "type " + id + (password ? " (password)" : " " + Quoted(step.text));
      break;
    }
    case Kind::kSelect: event = "select " + id + " " + std::to_string(step.index); break;
    case Kind::kSelectText: event = "select " + id + " " + Quoted(step.text); break;
    case Kind::kSelectMany: {
      event = "select " + id + " {";
      for (size_t i = 0; i < step.indexes.size(); ++i) {
        event.append(i ? "," : "").append(std::to_string(step.indexes[i]));
      }
      event.append("}");
      break;
    }
    case Kind::kDoubleClick: event = "dblclick " + id + " " + std::to_string(step.index); break;
    case Kind::kSlide: event = "slide " + id + " " + std::to_string(step.index); break;
    case Kind::kClick:
      event = step.id == static_cast<UINT>(IDOK)       ? std::string("ok")
              : step.id == static_cast<UINT>(IDCANCEL) ? std::string("cancel")
                                                       : "click " + id;
      break;
    case Kind::kSetCheck: event = "check " + id + (step.index ? " on" : " off"); break;
    case Kind::kFocus: event = "focus " + id; break;
    case Kind::kEnter: event = "enter"; break;
    case Kind::kEscape: event = "escape"; break;
    // Inspect records no event and performs no action; it returns before the event's position is
    // taken.
    case Kind::kInspect: step.check(dialog); return;
  }
  // The event goes in before the action, so that what the action's handlers raise follows it.
  const size_t at = dialogs_[running_.back()].events.size();
  AddEvent(std::move(event));

  UserAction result = UserAction::kDone;
  switch (step.kind) {
    case Kind::kType: result = driver.Type(step.id, step.text); break;
    case Kind::kSelect: result = driver.Select(step.id, step.index); break;
    // The index is looked up by exact text when the step runs. With no such entry, or no control,
    // -1 is passed to Select and the driver's refusal is recorded.
    case Kind::kSelectText: {
      int index = -1;
      // The control as the user finds it, which may be on a shown page.
      if (const DialogControl* control = dialog.GetControl(step.id)) {
        for (size_t i = 0; i < control->entries.size(); ++i) {
          if (control->entries[i].text == step.text) {
            index = static_cast<int>(i);
            break;
          }
        }
      }
      result = driver.Select(step.id, index);
      break;
    }
    case Kind::kSelectMany: result = driver.SelectMany(step.id, step.indexes); break;
    case Kind::kDoubleClick: result = driver.DoubleClick(step.id, step.index); break;
    case Kind::kSlide: result = driver.Slide(step.id, step.index); break;
    case Kind::kClick: result = driver.Click(step.id); break;
    case Kind::kSetCheck:
      // Clicks only when the current check state differs from the wanted one, so SetCheck(id,
      // true) on a checked box records "check id on" but performs no action.
      if ((dialog.IsDlgButtonChecked(step.id) == BST_CHECKED) != (step.index != 0)) {
        result = driver.Click(step.id);
      }
      break;
    case Kind::kFocus: result = driver.Focus(step.id); break;
    case Kind::kEnter: result = driver.Enter(); break;
    case Kind::kEscape: result = driver.Escape(); break;
    case Kind::kInspect: break;
  }
  if (result != UserAction::kDone) {
    dialogs_[running_.back()].events[at].append(": ").append(DescribeUserAction(result));
  }
}
