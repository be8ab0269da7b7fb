// The exchange between a dialog's members and its controls in the manner of MFC's DDX/DDV: a
// dialog's DoDataExchange names each pair once, and UpdateData runs it in either direction.
// Taking values in stops at the first refused value, so one box names one problem.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

class Dialog;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}
  DataExchange(const DataExchange&) = delete;
  DataExchange& operator=(const DataExchange&) = delete;

  Dialog& dialog() const { return dialog_; }
  // True while values go from the controls into the members.
  bool saving() const { return save_; }
  // Once a value was refused every later exchange is skipped.
  bool failed() const { return failed_; }
  // Refuses the value of control `id`: the box owned by the dialog, then the focus on it.
  void Fail(UINT id, const std::string& message);

 private:
  Dialog& dialog_;
  bool save_;
  bool failed_ = false;
};

// The framework's own messages, not the resource library's.
std::string NotAnIntegerMessage();
std::string TooManyCharactersMessage(UINT most);

// The edit's text.
void ExchangeText(DataExchange& exchange, UINT id, std::string& value);
// The edit's text read as a signed decimal integer, blanks around it allowed.
void ExchangeText(DataExchange& exchange, UINT id, int& value);
void ExchangeSlider(DataExchange& exchange, UINT id, int& position);
// Follows the ExchangeText of the edit `id`: on the way out it limits the edit to `most`
// characters, on the way in it refuses a longer text (which the program, not the user, put
// there).
void ValidateMaxChars(DataExchange& exchange, UINT id, const std::string& value, UINT most);
