/*
 * Presents boxes and dialogs on a terminal, or replays them from an answers descriptor when
 * answers_ is not negative. Boxes print their text and numbered buttons and read one answer line.
 * Dialogs print their visible controls and read command lines, which Command parses and passes to
 * a DialogDriver, until the dialog ends or the input runs out; a dialog still open is then closed
 * as its close box would. Without a terminal or answers, boxes get NonConfirmingAnswer and dialogs
 * are cancelled, both reported on errors_. TypePassword reads passwords only through passwords_,
 * never from command lines.
 */
#include "platform/ui/terminal_presenter.h"

#include <unistd.h>

#include <algorithm>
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
    " select ID N[,N...] | select ID TEXT | dblclick ID N | dblclick ID TEXT | slide ID N |"
    " focus ID | ok | cancel | show | help\n"
    "TEXT of select and dblclick is an entry's text as shown (\"TEXT\" for one that reads like"
    " a number)\n"
    "in a multi-line edit, \\n in TEXT is a line break and \\\\ a backslash\n";

std::string Lower(std::string_view text) {
  return LowerAscii(text);
}

// Accepts only a whole, non-empty decimal integer: "12" gives 12, while "12a", "" and "+3" are
// refused, since from_chars takes no plus sign or leading space.
bool ParseInt(std::string_view text, int* value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The button a typed answer names: its number, its name or the start of one name; 0 for none.
// Scripts answer confirmations yes or no whatever the box's buttons are called, so on a box
// without Yes and No those words are its OK and Cancel.
int ButtonFromAnswer(const std::vector<int>& buttons, const std::string& answer) {
  // A number is a 1-based position among the buttons as printed: with two buttons, "2" gives the
  // second button's id and "3" gives 0.
  int number = 0;
  if (ParseInt(answer, &number)) {
    return number >= 1 && static_cast<size_t>(number) <= buttons.size() ? buttons[number - 1] : 0;
  }
  const std::string wanted = Lower(answer);
  int found = 0;
  for (int id : buttons) {
    const std::string name = Lower(MessageBoxButtonName(id));
    // An exact name is returned at once. A prefix counts only when it starts one name alone; a
    // second prefix match returns 0 as soon as it is seen.
    if (name == wanted) return id;
    if (name.compare(0, wanted.size(), wanted) == 0) {
      if (found != 0) return 0;  // the start of two names
      found = id;
    }
  }
  // The yes-to-OK and no-to-Cancel mapping applies only when no name matched and the box offers
  // neither IDYES nor IDNO.
  if (found != 0 || OffersButton(buttons, IDYES) || OffersButton(buttons, IDNO)) return found;
  if (wanted == "yes" && OffersButton(buttons, IDOK)) return IDOK;
  if (wanted == "no" && OffersButton(buttons, IDCANCEL)) return IDCANCEL;
  return 0;
}

// The entries of a list, drop-down or tab control that `typed` names: numbers separated by
// commas, or one entry's text as shown (in double quotes when it reads like numbers). The text
// matches exactly, else ignoring ASCII letter case, and only when one entry matches. False with
// the reason when it names none.
bool EntriesNamed(const DialogControl& control, std::string_view typed, std::vector<int>* indexes,
                  std::string* problem) {
  // Unquoted text is first tried as comma-separated numbers: "1,3" gives {1,3}, while "1,x" or
  // "1," fails the parse and falls through to matching the whole typed text as one entry.
  const bool quoted = typed.size() >= 2 && typed.front() == '"' && typed.back() == '"';
  if (!quoted) {
    std::vector<int> numbers;
    size_t start = 0;
    for (;;) {
      // find returns npos after the last comma; min clamps it to the end so that the last piece
      // runs to the end of the text.
      const size_t comma = std::min(typed.find(',', start), typed.size());
      int index = 0;
      if (!ParseInt(typed.substr(start, comma - start), &index)) break;
      numbers.push_back(index);
      if (comma == typed.size()) {
        *indexes = std::move(numbers);
        return true;
      }
      start = comma + 1;
    }
  }
  const std::string_view text = quoted ? typed.substr(1, typed.size() - 2) : typed;
  // Exact matches are tried first, and case-insensitive matching runs only when there were none;
  // in each pass exactly one match is needed.
  for (const bool exact : {true, false}) {
    std::vector<int> matches;
    for (size_t i = 0; i < control.entries.size(); ++i) {
      const std::string& entry = control.entries[i].text;
      if (exact ? entry == text : EqualsIgnoringAsciiCase(entry, text)) {
        matches.push_back(static_cast<int>(i));
      }
    }
    if (matches.size() == 1) {
      *indexes = std::move(matches);
      return true;
    }
    if (matches.size() > 1) {
      *problem = std::to_string(matches.size()) + " entries read \"" + std::string(text) +
                 "\": give the entry's number";
      return false;
    }
  }
  *problem = "no entry reads \"" + std::string(text) + "\"";
  return false;
}

bool IsMultiLineEdit(const DialogControl* control) {
  return control != nullptr && control->kind == ControlKind::kEdit &&
         control->Has(kControlMultiLine);
}

// A multi-line edit's text on one line: each line break (CR LF) as \n, a backslash doubled.
std::string EscapeLines(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the pair CR LF becomes backslash-n, and a single backslash becomes two, so
    // UnescapeLines can tell a typed backslash-n from a line break.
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
    // Typed a, backslash, n, b becomes a, CR LF, b. A doubled backslash before n gives a backslash
    // and then n, because the pair is consumed first and i skips past it.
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
  // Keeps a password out of the echo: "type 1079 secret" is shown as "type 1079" when 1079 is a
  // password control; any other line is shown whole.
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

// The dialog's controls as the terminal shows them, one per line, the focus mark left out
// without `with_focus`.
std::string ShownControls(const Dialog& dialog, bool with_focus) {
  std::string shown;
  for (const DialogControl& c : dialog.controls()) {
    if (!c.visible) continue;
    const char* focus = with_focus && c.id == dialog.GetFocusId() ? ">" : " ";
    std::string line;
    switch (c.kind) {
      case ControlKind::kStatic:
      case ControlKind::kGroupBox: {
        // Labels carry no useful id; each line of a multi-line text gets its own row.
        std::istringstream lines(c.text);
        // Indented by nine spaces so label rows line up with the text after the focus mark, the
        // six-wide id and the two spaces.
        for (std::string row; std::getline(lines, row);) shown += "         " + row + "\n";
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
          // A multi-select control marks every selected entry; any other control marks only the
          // entry at index current, so a current outside the entries marks none.
          const bool selected = c.IsMultiSelect() ? c.entries[i].selected
                                                  : static_cast<int>(i) == c.current;
          line += "  " + std::to_string(i) + (selected ? ":*" : ": ") + c.entries[i].text;
        }
        if (c.entries.empty()) line += " (empty)";
        break;
    }
    if (c.Has(kControlReadOnly) && c.IsEdit()) line += " (read-only)";
    if (!c.enabled) line += " (disabled)";
    char number[16];
    // Right-aligned in six columns so ids up to 999999 line up; a longer id only widens its own
    // row.
    std::snprintf(number, sizeof number, "%6u", c.id);
    shown += focus + std::string(number) + "  " + line + "\n";
    // The shown page sits under its tabs; the other pages are not on the screen.
    if (c.kind == ControlKind::kTab) {
      // Recurses into the current page with the same focus rule, so the page's controls are listed
      // directly under their tabs.
      if (const Dialog* page = dialog.GetCurrentPage(c.id)) {
        shown += ShownControls(*page, with_focus);
      }
    }
  }
  return shown;
}

// What the dialog shows but the focus: two differ only where a field, a list or the title changed.
std::string ShownState(const Dialog& dialog) {
  // Leaves out the focus mark, so a change of focus alone does not count as a change when
  // RunDialog compares the state before and after a command.
  return dialog.GetWindowText() + "\n" + ShownControls(dialog, false);
}


}  // namespace

// passwords_ starts out pointing at the presenter's own terminal source, which reads from the same
// input and writes its prompt to output_.
TerminalPresenter::TerminalPresenter(int input, FILE* output, FILE* errors)
    : input_(input),
      output_(output),
      errors_(errors),
      terminal_passwords_(PasswordSource::Terminal(input, output)),
      passwords_(&terminal_passwords_) {}

bool TerminalPresenter::Interactive() const { return isatty(input_) == 1; }

// Flushes output_ first so any prompt is on screen before the read blocks; reads from answers_
// when it is set, else from input_.
std::optional<std::string> TerminalPresenter::ReadAnswer() {
  std::fflush(output_);
  return ReadInputLine(answers_ >= 0 ? answers_ : input_);
}

int TerminalPresenter::AnswerBoxFromFile(const MessageBoxRequest& box) {
  const std::vector<int> buttons = MessageBoxButtons(box.type);
  for (;;) {
    const std::optional<std::string> line = ReadAnswer();
    // An answers file that has run out gives the non-confirming answer, and an empty line takes
    // the box's default button.
    int answer = NonConfirmingAnswer(box.type);  // when the answers ran out
    if (line) {
      answer = line->empty() ? MessageBoxDefaultButton(box.type) : ButtonFromAnswer(buttons, *line);
    }
    // A line that names no button is reported on errors_ and the next line is read, so a bad
    // answers file never has a button picked for it.
    if (answer == 0) {
      std::fprintf(errors_, "refused answer \"%s\": answer with a number or a button's name\n",
                   line->c_str());
      continue;
    }
    // Each answer taken from the file is traced on errors_ in the same one-line form the none
    // presenter uses.
    std::fprintf(errors_, "%s\n", DescribeMessageBox(box, answer).c_str());
    return answer;
  }
}

int TerminalPresenter::ShowMessageBox(const MessageBoxRequest& box) {
  if (answers_ >= 0) return AnswerBoxFromFile(box);
  // Without a terminal and without answers nobody can answer, so the box is traced and given the
  // non-confirming answer.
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
  // Buttons are printed on one line, numbered from 1 (the numbers ButtonFromAnswer accepts),
  // followed by the name of the button Enter chooses.
  for (size_t i = 0; i < buttons.size(); ++i) {
    std::fprintf(output_, "  %zu) %s", i + 1, MessageBoxButtonName(buttons[i]));
  }
  std::fprintf(output_, "   [Enter: %s]\n", MessageBoxButtonName(default_button));
  for (;;) {
    std::fprintf(output_, "> ");
    const std::optional<std::string> line = ReadAnswer();
    // End of input gives the non-confirming answer rather than the default button.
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
  const std::string shown =
      "\n--- " + dialog.GetWindowText() + " ---\n" + ShownControls(dialog, true);
  std::fputs(shown.c_str(), output_);
}

void TerminalPresenter::Command(Dialog& dialog, const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  verb = Lower(verb);
  DialogDriver driver(dialog);
  // An empty line prints the dialog here; on a terminal this is its only print, since RunDialog
  // reprints only after non-empty lines.
  if (verb.empty()) return Print(dialog);
  // On a terminal every command line is followed by the dialog.
  if (verb == "show") {
    // From answers, only changes are printed, so show prints explicitly there; on a terminal it
    // adds nothing.
    if (answers_ >= 0) Print(dialog);
    return;
  }
  if (verb == "help") {
    std::fprintf(output_, "%s", kHelp);
    return;
  }
  if (verb == "ok") {
    // ok clicks IDOK and reports any refusal; cancel, below, sends Escape and ignores its result.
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
  // Every remaining verb needs a non-negative numeric control id; anything else prints the help.
  if (!ParseInt(id_text, &id) || id < 0) {
    std::fprintf(output_, "%s", kHelp);
    return;
  }
  const UINT control_id = static_cast<UINT>(id);
  UserAction result = UserAction::kDone;
  if (verb == "type") {
    const DialogControl* control = dialog.GetControl(control_id);
    std::string text;
    // The rest of the line after the id, with leading whitespace skipped, is the text, inner
    // spaces included.
    std::getline(words >> std::ws, text);
    // A password control never takes the typed text; TypePassword asks the password source
    // instead.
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
    std::string typed;
    std::getline(words >> std::ws, typed);
    const DialogControl* control = dialog.GetControl(control_id);
    // select and dblclick share this parsing. dblclick uses only the first index, and a
    // single-select control takes the first of several numbers.
    if (typed.empty()) {
      std::fprintf(output_, "%s", kHelp);
      return;
    }
    std::vector<int> indexes;
    std::string problem;
    if (control == nullptr) {
      result = UserAction::kNoControl;
    } else if (!control->HasEntries()) {
      result = UserAction::kWrongKind;
    } else if (!EntriesNamed(*control, typed, &indexes, &problem)) {
      std::fprintf(output_, "refused: %s\n", problem.c_str());
      return;
    } else if (verb == "dblclick") {
      result = driver.DoubleClick(control_id, indexes.front());
    } else if (control->IsMultiSelect()) {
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
  // CanAsk is read before Read so the two failures can be told apart: a source nobody can answer
  // closes the dialog, while ended input or a too-long line leaves it open.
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
  // The secret goes only to the edit and is never printed; a refusal prints just its reason.
  if (UserAction r = DialogDriver(dialog).Type(id, secret.text); r != UserAction::kDone) {
    std::fprintf(output_, "refused: %s\n", DescribeUserAction(r));
  }
}

void TerminalPresenter::RunDialog(Dialog& dialog) {
  const bool from_file = answers_ >= 0;
  // With neither answers nor a terminal, the dialog is cancelled at once without printing it.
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
      // Echoes each answers-file line after the prompt so the output reads like a terminal
      // session, with any password text removed by CommandShown.
      std::fprintf(output_, "%s> %s\n", dialog.GetWindowText().c_str(),
                   CommandShown(dialog, *line).c_str());
    }
    // An answers file was written against the dialog as printed: whatever an action changes
    // (a list that shifts, a field the dialog fills) is printed again.
    const std::string before = from_file ? ShownState(dialog) : std::string();
    Command(dialog, *line);
    // A command that ended the dialog gets no reprint; the loop condition then stops the loop.
    if (dialog.IsEnded()) continue;
    // From a file, the dialog is reprinted only when its shown state changed; on a terminal, after
    // every non-empty line.
    if (from_file ? ShownState(dialog) != before : !line->empty()) Print(dialog);
  }
  if (!dialog.IsEnded()) DialogDriver(dialog).Close();
}
