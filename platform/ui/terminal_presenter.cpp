#include "platform/ui/terminal_presenter.h"

#include <unistd.h>

#include <charconv>
#include <sstream>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"
#include "platform/ui/input_lines.h"
#include "platform/ui/none_presenter.h"
#include "platform/text/ascii_case.h"

namespace {

constexpr char kHelp[] =
    "commands: type ID TEXT | type ID (a password control: the password is asked) | click ID |"
    " select ID N[,N...] | dblclick ID N | slide ID N | focus ID | ok | cancel | show | help\n"
    "in a multi-line edit, \\n in TEXT is a line break and \\\\ a backslash\n";

std::string Lower(std::string_view text) {
  return LowerAscii(text);
}

bool ParseInt(std::string_view text, int* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The button a typed answer names: its number, its name or the start of one name; 0 for none.
int ButtonFromAnswer(const std::vector<int>& buttons, const std::string& answer) {
  int number = 0;
  if (ParseInt(answer, &number)) {
    return number >= 1 && static_cast<size_t>(number) <= buttons.size() ? buttons[number - 1] : 0;
  }
  const std::string wanted = Lower(answer);
  int found = 0;
  for (int id : buttons) {
    const std::string name = Lower(MessageBoxButtonName(id));
    if (name == wanted) return id;
    if (name.compare(0, wanted.size(), wanted) == 0) {
      if (found != 0) return 0;  // the start of two names
      found = id;
    }
  }
  return found;
}

bool IsMultiLineEdit(const DialogControl* control) {
  return control != nullptr && control->kind == ControlKind::kEdit &&
         control->Has(kControlMultiLine);
}

// A multi-line edit's text on one line: each line break (CR LF) as \n, a backslash doubled.
std::string EscapeLines(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\r\n") == 0) {
      escaped += "\\n";
      ++i;
    } else if (text[i] == '\\') {
      escaped += "\\\\";
    } else {
      escaped += text[i];
    }
  }
  return escaped;
}

// The reverse of EscapeLines; a backslash before anything else stays as typed.
std::string UnescapeLines(std::string_view typed) {
  std::string text;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '\\' && i + 1 < typed.size() && typed[i + 1] == 'n') {
      text += "\r\n";
      ++i;
    } else if (typed[i] == '\\' && i + 1 < typed.size() && typed[i + 1] == '\\') {
      text += '\\';
      ++i;
    } else {
      text += typed[i];
    }
  }
  return text;
}

const char* KindLabel(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit: return "edit";
    case ControlKind::kPasswordEdit: return "password";
    case ControlKind::kListBox: return "list";
    case ControlKind::kComboBox: return "drop-down";
    case ControlKind::kTab: return "tabs";
    default: return "";
  }
}

// An answer line as it may be shown: the words after a password control's id are left out.
std::string CommandShown(const Dialog& dialog, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  std::string id_text;
  words >> verb >> id_text;
  int id = 0;
  if (Lower(verb) != "type" || !ParseInt(id_text, &id) || id < 0) return line;
  const DialogControl* control = dialog.GetControl(static_cast<UINT>(id));
  if (control == nullptr || control->kind != ControlKind::kPasswordEdit) return line;
  return verb + " " + id_text;
}

}  // namespace

TerminalPresenter::TerminalPresenter(int input, FILE* output, FILE* errors)
    : input_(input),
      output_(output),
      errors_(errors),
      terminal_passwords_(PasswordSource::Terminal(input, output)),
      passwords_(&terminal_passwords_) {}

bool TerminalPresenter::Interactive() const { return isatty(input_) == 1; }

std::optional<std::string> TerminalPresenter::ReadAnswer() {
  std::fflush(output_);
  return ReadInputLine(answers_ >= 0 ? answers_ : input_);
}

int TerminalPresenter::AnswerBoxFromFile(const MessageBoxRequest& box) {
  const std::vector<int> buttons = MessageBoxButtons(box.type);
  for (;;) {
    const std::optional<std::string> line = ReadAnswer();
    int answer = NonConfirmingAnswer(box.type);  // when the answers ran out
    if (line) {
      answer = line->empty() ? MessageBoxDefaultButton(box.type) : ButtonFromAnswer(buttons, *line);
    }
    if (answer == 0) {
      std::fprintf(errors_, "refused answer \"%s\": answer with a number or a button's name\n",
                   line->c_str());
      continue;
    }
    std::fprintf(errors_, "%s\n", DescribeMessageBox(box, answer).c_str());
    return answer;
  }
}

int TerminalPresenter::ShowMessageBox(const MessageBoxRequest& box) {
  if (answers_ >= 0) return AnswerBoxFromFile(box);
  if (!Interactive()) {
    const int answer = NonConfirmingAnswer(box.type);
    std::fprintf(errors_, "%s\n", DescribeMessageBox(box, answer).c_str());
    return answer;
  }
  const std::vector<int> buttons = MessageBoxButtons(box.type);
  const int default_button = MessageBoxDefaultButton(box.type);
  std::string head;
  if (!box.caption.empty()) head = "[" + box.caption + "]";
  if (const char* icon = MessageBoxIconName(box.type); *icon != '\0') {
    head.append(head.empty() ? "(" : " (").append(icon).append(")");
  }
  std::fprintf(output_, "\n");
  if (!head.empty()) std::fprintf(output_, "%s\n", head.c_str());
  std::fprintf(output_, "%s\n", box.text.c_str());
  for (size_t i = 0; i < buttons.size(); ++i) {
    std::fprintf(output_, "  %zu) %s", i + 1, MessageBoxButtonName(buttons[i]));
  }
  std::fprintf(output_, "   [Enter: %s]\n", MessageBoxButtonName(default_button));
  for (;;) {
    std::fprintf(output_, "> ");
    const std::optional<std::string> line = ReadAnswer();
    if (!line) return NonConfirmingAnswer(box.type);
    if (line->empty()) return default_button;
    if (int id = ButtonFromAnswer(buttons, *line); id != 0) return id;
    std::fprintf(output_, "answer with a number or a button's name\n");
  }
}

void TerminalPresenter::Beep(UINT) {
  if (Interactive()) std::fputc('\a', output_);
}

void TerminalPresenter::Print(const Dialog& dialog) {
  std::fprintf(output_, "\n--- %s ---\n", dialog.GetWindowText().c_str());
  PrintControls(dialog);
}

void TerminalPresenter::PrintControls(const Dialog& dialog) {
  for (const DialogControl& c : dialog.controls()) {
    if (!c.visible) continue;
    const char* focus = c.id == dialog.GetFocusId() ? ">" : " ";
    std::string line;
    switch (c.kind) {
      case ControlKind::kStatic:
      case ControlKind::kGroupBox: {
        // Labels carry no useful id; each line of a multi-line text gets its own row.
        std::istringstream lines(c.text);
        for (std::string row; std::getline(lines, row);) {
          std::fprintf(output_, "         %s\n", row.c_str());
        }
        continue;
      }
      case ControlKind::kEdit:
        line = "[edit] \"" + (IsMultiLineEdit(&c) ? EscapeLines(c.text) : c.text) + "\"";
        break;
      case ControlKind::kSlider:
        line = "[slider] " + std::to_string(c.position) + " (" + std::to_string(c.range_low) +
               " to " + std::to_string(c.range_high) + ")";
        break;
      case ControlKind::kPasswordEdit:
        line = c.text.empty() ? "[password] (empty)" : "[password] (filled)";
        break;
      case ControlKind::kCheckBox:
        line = (c.check == BST_CHECKED ? "[x] " : "[ ] ") + c.text;
        break;
      case ControlKind::kRadioButton:
        line = (c.check == BST_CHECKED ? "(*) " : "( ) ") + c.text;
        break;
      case ControlKind::kButton:
        line = "<" + c.text + ">";
        break;
      case ControlKind::kListBox:
      case ControlKind::kComboBox:
      case ControlKind::kTab:
        line = std::string("[") + KindLabel(c.kind) + "]";
        for (size_t i = 0; i < c.entries.size(); ++i) {
          const bool selected = c.IsMultiSelect() ? c.entries[i].selected
                                                  : static_cast<int>(i) == c.current;
          line += "  " + std::to_string(i) + (selected ? ":*" : ": ") + c.entries[i].text;
        }
        if (c.entries.empty()) line += " (empty)";
        break;
    }
    if (c.Has(kControlReadOnly) && c.IsEdit()) line += " (read-only)";
    if (!c.enabled) line += " (disabled)";
    std::fprintf(output_, "%s%6u  %s\n", focus, c.id, line.c_str());
    // The shown page sits under its tabs; the other pages are not on the screen.
    if (c.kind == ControlKind::kTab) {
      if (const Dialog* page = dialog.GetCurrentPage(c.id)) PrintControls(*page);
    }
  }
}

void TerminalPresenter::Command(Dialog& dialog, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  verb = Lower(verb);
  DialogDriver driver(dialog);
  if (verb.empty()) return Print(dialog);
  if (verb == "show") return;  // every command line is followed by the dialog
  if (verb == "help") {
    std::fprintf(output_, "%s", kHelp);
    return;
  }
  if (verb == "ok") {
    if (UserAction r = driver.Click(IDOK); r != UserAction::kDone) {
      std::fprintf(output_, "refused: %s\n", DescribeUserAction(r));
    }
    return;
  }
  if (verb == "cancel") {
    driver.Escape();
    return;
  }
  std::string id_text;
  words >> id_text;
  int id = 0;
  if (!ParseInt(id_text, &id) || id < 0) {
    std::fprintf(output_, "%s", kHelp);
    return;
  }
  const UINT control_id = static_cast<UINT>(id);
  UserAction result = UserAction::kDone;
  if (verb == "type") {
    const DialogControl* control = dialog.GetControl(control_id);
    std::string text;
    std::getline(words >> std::ws, text);
    if (control && control->kind == ControlKind::kPasswordEdit) {
      return TypePassword(dialog, control_id, text);
    }
    result = driver.Type(control_id, IsMultiLineEdit(control) ? UnescapeLines(text) : text);
  } else if (verb == "click") {
    result = driver.Click(control_id);
  } else if (verb == "focus") {
    result = driver.Focus(control_id);
  } else if (verb == "slide") {
    std::string number;
    words >> number;
    int position = 0;
    if (!ParseInt(number, &position)) {
      std::fprintf(output_, "%s", kHelp);
      return;
    }
    result = driver.Slide(control_id, position);
  } else if (verb == "select" || verb == "dblclick") {
    std::string list;
    words >> list;
    std::vector<int> indexes;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
      int index = 0;
      if (!ParseInt(item, &index)) {
        std::fprintf(output_, "%s", kHelp);
        return;
      }
      indexes.push_back(index);
    }
    if (indexes.empty()) {
      std::fprintf(output_, "%s", kHelp);
      return;
    }
    const DialogControl* control = dialog.GetControl(control_id);
    if (verb == "dblclick") {
      result = driver.DoubleClick(control_id, indexes.front());
    } else if (control && control->IsMultiSelect()) {
      result = driver.SelectMany(control_id, indexes);
    } else {
      result = driver.Select(control_id, indexes.front());
    }
  } else {
    std::fprintf(output_, "%s", kHelp);
    return;
  }
  if (result != UserAction::kDone) {
    std::fprintf(output_, "refused: %s\n", DescribeUserAction(result));
  }
}

void TerminalPresenter::TypePassword(Dialog& dialog, UINT id, const std::string& rest) {
  if (!rest.empty()) {
    std::fprintf(errors_,
                 "refused: the text after \"type %u\" is not used: a password is never taken"
                 " from commands or answers, only from the password source\n",
                 id);
  }
  const bool can_ask = passwords_->CanAsk();
  SecretText secret;
  if (!passwords_->Read("password: ", &secret)) {
    if (!can_ask) {
      std::fprintf(errors_, "Dialog %u [%s] cancelled: it needs a password and nobody can be"
                   " asked for one\n", dialog.GetTemplateId(), dialog.GetWindowText().c_str());
      DialogDriver(dialog).Close();
    }
    return;
  }
  if (UserAction r = DialogDriver(dialog).Type(id, secret.text); r != UserAction::kDone) {
    std::fprintf(output_, "refused: %s\n", DescribeUserAction(r));
  }
}

void TerminalPresenter::RunDialog(Dialog& dialog) {
  const bool from_file = answers_ >= 0;
  if (!from_file && !Interactive()) {
    std::fprintf(errors_, "Dialog %u [%s] cancelled: the input is not a terminal\n",
                 dialog.GetTemplateId(), dialog.GetWindowText().c_str());
    DialogDriver(dialog).Close();
    return;
  }
  Print(dialog);
  if (!from_file) std::fprintf(output_, "%s", kHelp);
  while (!dialog.IsEnded()) {
    if (!from_file) std::fprintf(output_, "%s> ", dialog.GetWindowText().c_str());
    const std::optional<std::string> line = ReadAnswer();
    if (!line) {
      // The input ended: close the dialog as its close box would.
      if (from_file) {
        std::fprintf(errors_, "Dialog %u [%s] cancelled: no answers left\n",
                     dialog.GetTemplateId(), dialog.GetWindowText().c_str());
      }
      break;
    }
    if (from_file) {
      std::fprintf(output_, "%s> %s\n", dialog.GetWindowText().c_str(),
                   CommandShown(dialog, *line).c_str());
    }
    Command(dialog, *line);
    if (!dialog.IsEnded() && !line->empty() && !from_file) Print(dialog);
  }
  if (!dialog.IsEnded()) DialogDriver(dialog).Close();
}
