/*
 * Builds a MessageBoxRequest from the arguments and returns the current presenter's answer
 * unchanged. The helpers read a box type's bit fields: bits 0 to 3 select the buttons, bits 4 to 7
 * the icon and bits 8 to 11 the default button.
 */
#include "platform/ui/message_box.h"

#include <algorithm>

#include "platform/ui/presenter.h"

int MessageBox(HWND owner, UiText text, UiText caption, UINT type) {
  MessageBoxRequest request;
  request.owner = owner;
  request.text = text.str();
  request.caption = caption.str();
  request.type = type;
  return GetPresenter().ShowMessageBox(request);
}

// Leaves the owner null and the caption empty.
int AfxMessageBox(UiText text, UINT type, UINT help_context) {
  MessageBoxRequest request;
  request.text = text.str();
  request.type = type;
  request.help_context = help_context;
  return GetPresenter().ShowMessageBox(request);
}

// Answers TRUE whatever the presenter's Beep does.
BOOL MessageBeep(UINT type) {
  GetPresenter().Beep(type);
  return TRUE;
}

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

bool OffersButton(const std::vector<int>& buttons, int id) {
  return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

int MessageBoxDefaultButton(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  // MB_DEFBUTTON2 (0x100) gives index 1, so MB_YESNO | MB_DEFBUTTON2 picks IDNO. MB_DEFBUTTON4
  // with MB_OKCANCEL gives index 3, past both buttons, and falls back to IDOK. front() is reached
  // only on a list every case of MessageBoxButtons fills.
  const size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int NonConfirmingAnswer(UINT type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  // The preference order is the outer loop, so MB_YESNOCANCEL answers IDCANCEL even though IDNO is
  // shown before it.
  for (int preferred : {IDCANCEL, IDNO, IDOK}) {
    for (int id : buttons) {
      if (id == preferred) return id;
    }
  }
  return IDABORT;
}

const char* MessageBoxButtonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDCLOSE: return "Close";
    case IDHELP: return "Help";
    case IDTRYAGAIN: return "Try Again";
    case IDCONTINUE: return "Continue";
    default: return "";
  }
}

const char* MessageBoxIconName(UINT type) {
  // The icon bits are compared as a whole, so any value other than the four constants answers "".
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return "";
  }
}
