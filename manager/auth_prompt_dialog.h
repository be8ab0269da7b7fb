// The authentication prompt: the password of one named user (AuthUser) or of a member chosen
// from a group's list (AuthGroup). It only collects the name, password and authority; the
// caller checks them and may show it again, with what was typed still in place.
#pragma once

#include <string>
#include <vector>

#include "idl/zar_ac_user_obj.h"
#include "platform/text/secret_text.h"
#include "platform/ui/dialog.h"

class AuthPromptDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 220;
  static constexpr UINT kPrompt = 1109;
  static constexpr UINT kUserName = 1110;
  static constexpr UINT kPassword = 1111;
  static constexpr UINT kAuthority = 1112;
  static constexpr UINT kMembers = 1113;

  enum class Mode { kSingleUser, kGroup };

  // `text` is the user's name in single-user mode and the group's name in group mode.
  AuthPromptDlg(Mode mode, bool windows_identity, std::string text, HWND parent);

  // The mode and the user's name after construction, for the next showing; a given name is
  // shown read-only in single-user mode, an empty one lets the user type it. The extension's
  // own callers set both at construction.
  void SetMode(Mode mode) { mode_ = mode; }
  void SetUserName(std::string name);
  // Empty texts leave the defaults of the mode.
  void SetCaption(std::string caption);
  void SetPrompt(std::string prompt);
  void SetAuthority(std::string authority);
  // Group mode: the parallel lists of shown names and users, borrowed for the dialog's life;
  // an entry without a user is not offered.
  void SetLists(const std::vector<std::string>* names, const std::vector<IZARACUserObj*>* users);

  const std::string& user_name() const { return user_name_; }
  const std::string& password() const { return password_.text; }
  const std::string& authority() const { return authority_; }
  // The chosen member in group mode; null otherwise.
  IZARACUserObj* selected_user() const { return selected_user_; }

 protected:
  BOOL OnInitDialog() override;
  void OnSelChange(UINT id) override;
  void OnSetFocus(UINT id) override;
  void OnKillFocus(UINT id) override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  bool HasLists() const { return mode_ == Mode::kGroup && names_ != nullptr && users_ != nullptr; }
  void FindCommonAuthority();
  std::string EntryText(IZARACUserObj* user, const std::string& name) const;
  void FillMembers();
  void Reselect();
  void TakeSelection();
  void ShowIdentity();

  Mode mode_;
  bool windows_identity_;
  bool name_given_;
  std::string user_name_;
  SecretText password_;
  std::string authority_;
  std::string group_name_;
  std::string caption_;
  std::string prompt_;
  const std::vector<std::string>* names_ = nullptr;
  const std::vector<IZARACUserObj*>* users_ = nullptr;
  IZARACUserObj* selected_user_ = nullptr;
  bool authorities_differ_ = false;
  bool initialised_ = false;
};
