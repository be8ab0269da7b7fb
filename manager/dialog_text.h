// Small text rules of the signature and authentication dialogs: blanks trimmed from both ends
// of what a user typed or listed, and the lines of a prompt, which decide its scroll bar.
#pragma once

#include <string>
#include <string_view>

// `text` without the blanks (spaces, tabs, line breaks) at either end.
std::string TrimBlanks(std::string_view text);

// The lines a multi-line edit shows for `text` before any wrapping: one more than its line
// breaks, so an empty text is one line.
int CountTextLines(std::string_view text);
