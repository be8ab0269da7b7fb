// The Windows account picker that the user list's import shows: a page of accounts for the
// local computer and one for the domain, and the list of accounts chosen from them, each
// remembered with the page it came from so that it can go back there.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "hostapi/nt_authentication.h"
#include "platform/com/com_ptr.h"
#include "platform/com/types.h"
#include "platform/ui/dialog.h"

class NTAccountPage;

class NTAccountPickerDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 208;
  static constexpr UINT kPages = 1118;
  static constexpr UINT kChosen = 1074;
  static constexpr UINT kAdd = 1075;
  static constexpr UINT kRemove = 1073;
  static constexpr UINT kUserCount = 1014;
  static constexpr UINT kSkippedNotice = 1119;
  static constexpr UINT kStatus = 1123;
  // The end code when the account service is not available.
  static constexpr int kNoAccountService = 3;
  // The most users a data set holds besides the built-in administrator is one less.
  static constexpr LONG kUserLimit = 1024;

  explicit NTAccountPickerDlg(HWND parent);
  ~NTAccountPickerDlg() override;

  // The users there are before the import; set before the run.
  void SetUserCount(LONG count) { count_ = count; }

  // After OK: the chosen accounts in the chosen list's order, and the computer or domain each
  // came from.
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<std::string>& authorities() const { return authorities_; }

  // Moves the current page's selected accounts into the chosen list; a page's double-click
  // lands here too.
  void AddChosen();

 protected:
  BOOL OnInitDialog() override;
  void OnSelChange(UINT id) override;
  void OnDblClk(UINT id) override;
  void OnClicked(UINT id) override;
  void OnOK() override;

 private:
  NTAccountPage* CurrentPage() const;
  void ShowCurrentPage();
  void RemoveChosen();
  void ShowCount();

  ComPtr<INTAuthentication> accounts_;
  LONG count_ = 0;
  // Which page each chosen account came from; pages live as long as their tabs.
  std::unordered_map<std::string, NTAccountPage*> origins_;
  std::vector<std::string> names_;
  std::vector<std::string> authorities_;
};

struct PickedNtAccount {
  std::u16string name;
  std::u16string domain;  // the domain or the local computer the account belongs to
};

// Shows the picker without an owner; `user_count` is the number of users the data set holds
// besides the built-in administrator. IDOK with `chosen` filled in the order of the chosen
// list, IDCANCEL, or 3 when the account service is not available.
int ShowNtAccountPicker(LONG user_count, std::vector<PickedNtAccount>* chosen);

using NtAccountPicker = int (*)(LONG user_count, std::vector<PickedNtAccount>* chosen);
// Puts `picker` in the place of the picker (null: the built-in one); answers the previous one.
NtAccountPicker SetNtAccountPickerForTesting(NtAccountPicker picker);
