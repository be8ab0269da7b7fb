// SignerDlgBase, what the one- and two-signer dialogs of an approval share: the signer lists
// filled from a group (each entry holding its user record), the check of one signer's password,
// the signature record written on success, and the reasons a dialog leaves for the approval
// when it ends without signatures: a locked-out signer, a group without signers, or one person
// offered for both signatures.
#pragma once

#include <string>
#include <vector>

#include "idl/zar_ac_user_obj.h"
#include "idl/zar_esignature_audit_properties.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/ui/dialog.h"

class SignerDlgBase : public Dialog {
 public:
  // Control ids shared by both templates.
  static constexpr UINT kPrompt = 1102;
  static constexpr UINT kSigner1List = 1104;
  static constexpr UINT kSigner1Comments = 1098;
  static constexpr UINT kSigner1Authority = 1046;
  static constexpr UINT kSigner1Password = 1091;
  static constexpr UINT kSigner1FreeComment = 1096;
  static constexpr UINT kVerifierComment = 1107;
  static constexpr UINT kPasswordLimit = 127;

  ~SignerDlgBase() override;

  // What the approval reads after DoModal.
  bool locked() const { return locked_; }
  // "1" or "2": the signer whose group offers nobody who may sign.
  const std::string& error_text() const { return error_text_; }
  bool same_signer() const { return same_signer_; }

 protected:
  // One signer's controls and what the dialog learnt of him.
  struct Signer {
    UINT list;
    UINT comments;
    UINT authority_edit;
    UINT password;
    UINT free_comment;
    std::string authority;
    std::string name;  // the Gatrix name once verified
    std::string short_comment;
    std::string long_comment;
  };

  SignerDlgBase(UINT template_id, IZARGatrix* manager, bool windows_identity, std::string prompt,
                std::string excluded_user, IZARESignatureAuditProperties* audit, HWND parent);

  // Shows the approval prompt, with a vertical scroll bar from `scroll_lines` lines on.
  void ShowPrompt(size_t scroll_lines);
  // Fills a signer list with the members of `group` who may sign; answers their number.
  int FillSignerList(UINT list, BSTR group);
  void FillCommentList(UINT list, const std::string& comments);
  // With Windows identities, the authority of the entry selected in the signer's list.
  void ShowAuthority(Signer* signer);
  // The user record of an entry (borrowed from the list), or null.
  IZARACUserObj* EntryUser(UINT list, int index) const;
  std::string SelectedLoginName(UINT list) const;
  // Removes one entry, releasing its record.
  void RemoveEntry(UINT list, int index);
  // Releases every signer list's records; before the dialog closes or a list is refilled.
  void ReleaseAllEntries();

  // Takes the signer's free comment, trimmed; false (after saying so) when it is empty.
  bool TakeFreeComment(Signer* signer);
  // Checks the password of the signer selected in `signer`'s list; on failure the reason has
  // been shown, and a lock-out has ended the dialog.
  bool CheckSigner(Signer* signer);
  // The signers' names and comments into the record, signer 2 empty when not given.
  void WriteAuditRecord(const Signer& first, const Signer* second);
  void Warn(const std::string& text);
  void SelectPassword(const Signer& signer);

  void OnClicked(UINT id) override;
  // Ends the dialog because signer `signer`'s group offers nobody who may sign.
  void CancelForEmptyGroup(int signer);
  // Lets go of the entries first; the initialisation ends the dialog this way too.
  void OnCancel() override;
  void OnDestroy() override;

  bool windows_identity_;
  std::string prompt_;
  std::string excluded_user_;
  std::string verifier_comment_;
  bool locked_ = false;
  std::string error_text_;
  bool same_signer_ = false;
  ComPtr<IZARGatrix> manager_;
  ComPtr<IZARESignatureAuditProperties> audit_;

 private:
  // The login name and password check behind CheckSigner; the refusal's text on failure.
  bool VerifySigner(const std::string& login_name, const std::string& password,
                    const std::string& authority, std::string* name, std::string* refusal);
  void ShowVerifierComment();
  std::vector<UINT> signer_lists_;
};
