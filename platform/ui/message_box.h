// Message boxes with the Windows constants: `MessageBox` and `AfxMessageBox` hand each box to the
// current presenter, which shows it and answers with the id of the button pressed. The helpers
// below tell presenters which buttons, icon and default button a type asks for.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

// Button sets (the low four bits of the type).
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x6;
inline constexpr UINT MB_TYPEMASK = 0xF;

inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0xF0;

inline constexpr UINT MB_DEFBUTTON1 = 0x000;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
inline constexpr UINT MB_DEFBUTTON4 = 0x300;
inline constexpr UINT MB_DEFMASK = 0xF00;

inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_HELP = 0x4000;
inline constexpr UINT MB_SETFOREGROUND = 0x10000;
inline constexpr UINT MB_TOPMOST = 0x40000;

// Button ids, which are also the end codes of dialogs.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Sound types of MessageBeep.
inline constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = MB_OK;
  DWORD help_context = 0;
};

int MessageBox(HWND owner, UiText text, UiText caption, UINT type);
// The application's box: no owner and no caption of its own.
int AfxMessageBox(UiText text, UINT type = MB_OK, UINT help_context = 0);
// Beeps through the presenter (a test can count them); always succeeds.
BOOL MessageBeep(UINT type);

// The buttons a type shows that close the box, in the order shown. An unknown button set is
// shown as MB_OK. The Help button of MB_HELP never closes a box, so it is not among them.
std::vector<int> MessageBoxButtons(UINT type);
// Whether `id` is among the buttons.
bool OffersButton(const std::vector<int>& buttons, int id);
// The button that MB_DEFBUTTONn names; the first one when n is past the last button.
int MessageBoxDefaultButton(UINT type);
// The answer given when nobody can be asked: IDCANCEL, IDNO or IDOK, whichever the box offers
// first in that order, so that nothing is ever confirmed on the user's behalf. Abort/Retry/Ignore
// offers none of them and answers IDABORT, the one choice there that does not go ahead.
int NonConfirmingAnswer(UINT type);
// "OK", "Cancel", "Yes"...; "" for an unknown id.
const char* MessageBoxButtonName(int id);
// "error", "question", "warning", "information", or "" without an icon.
const char* MessageBoxIconName(UINT type);
