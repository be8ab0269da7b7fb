/*
 * Turns each message box and dialog into one trace line and decides it without asking anyone. A
 * box gets NonConfirmingAnswer for its type. A dialog has its template id and title traced and is
 * then closed through its DialogDriver.
 */
#include "platform/ui/none_presenter.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"
#include "platform/ui/ui_trace.h"

namespace {

// Drops every carriage return and writes each line feed as a backslash followed by n, so a CR LF
// line break becomes those two characters and the text stays on one trace line.
void AppendOneLine(std::string* out, std::string_view text) {
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      out->append("\\n");
    } else {
      out->push_back(c);
    }
  }
}

}  // namespace

// Builds the shape MessageBox (icon) [caption] text {button/button} -> answer; the icon and
// caption parts are left out when empty, and the buttons are joined by "/".
std::string DescribeMessageBox(const MessageBoxRequest& box, int answer) {
  std::string line = "MessageBox";
  if (const char* icon = MessageBoxIconName(box.type); *icon != '\0') {
    line.append(" (").append(icon).append(")");
  }
  if (!box.caption.empty()) {
    line.append(" [");
    AppendOneLine(&line, box.caption);
    line.append("]");
  }
  line.append(" ");
  AppendOneLine(&line, box.text);
  line.append(" {");
  const char* separator = "";
  for (int id : MessageBoxButtons(box.type)) {
    line.append(separator).append(MessageBoxButtonName(id));
    separator = "/";
  }
  line.append("} -> ").append(MessageBoxButtonName(answer));
  return line;
}

int NonePresenter::ShowMessageBox(const MessageBoxRequest& box) {
  const int answer = NonConfirmingAnswer(box.type);
  UiTrace(DescribeMessageBox(box, answer));
  return answer;
}

void NonePresenter::RunDialog(Dialog& dialog) {
  std::string line = "Dialog ";
  line.append(std::to_string(dialog.GetTemplateId())).append(" [");
  AppendOneLine(&line, dialog.GetWindowText());
  line.append("] cancelled: nobody to ask");
  UiTrace(line);
  DialogDriver(dialog).Close();
}
