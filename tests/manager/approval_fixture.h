// A manager for the approval tests: the extension's own group list with members given by a
// Users-node double, users with passwords and Windows accounts in the user-list double, the
// host's Windows account service over a file of its own, settings with the e-signature values a
// test chooses, the host's output pane, and the scripted presenter for the signer dialogs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/esignature_audit_record.h"
#include "host/framework.h"
#include "idl/zar_esignature_results.h"
#include "manager/gatrix_manager.h"
#include "platform/automation/utf.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/password_doubles.h"
#include "tests/support/settings_double.h"

namespace manager_test {

// The e-signature settings: status and provider in SettingsDouble::values, the rest here.
class ApprovalSettings : public SettingsDouble {
 public:
  static inline LONG level = 1;
  static inline std::u16string prompt;
  static inline std::u16string comments1;
  static inline std::u16string comments2;
  static void Reset() {
    level = 1;
    prompt = u"Approve this change.";
    comments1.clear();
    comments2.clear();
  }

  HRESULT get_ApprovalLevel(LONG* value) override {
    *value = level;
    return S_OK;
  }
  HRESULT get_ApprovalPrompt(BSTR* text) override {
    *text = Bstr(prompt).Detach();
    return S_OK;
  }
  HRESULT GetApprovalPromptRawData(LONG number, BSTR* text) override {
    *text = Bstr(number == 1 ? comments1 : comments2).Detach();
    return S_OK;
  }
};

// The values of a signature record, read back.
struct RecordValues {
  std::string verifier_comment;
  std::string signee1_name, signee1_short, signee1_long;
  std::string signee2_name, signee2_short, signee2_long;
  bool operator==(const RecordValues&) const = default;
};
RecordValues ValuesOf(IZARESignatureAuditProperties* record);
void PrintTo(const RecordValues& values, std::ostream* out);

ComPtr<ESignatureAuditRecord> NewRecord();

class ApprovalTest : public ManagerTest {
 protected:
  static constexpr LONG kOwnUserList = 0;
  static constexpr LONG kWindowsAccounts = 1;
  static constexpr LONG kByDialog = 1;
  static constexpr LONG kExternal = 2;

  void SetUp() override;
  void TearDown() override;

  // Starts the manager with the data set checked out and makes `groups`.
  void Start(const std::vector<std::u16string>& groups);
  // A user of the own list, with a Windows account when `login` is given, and the groups
  // (made by Start) he belongs to.
  ComPtr<PasswordRecord> AddUser(std::u16string name, std::vector<std::u16string> groups,
                                 std::u16string login = u"", std::u16string authority = u"");
  // A Windows account in the host's account file.
  void AddAccount(const std::string& domain, const std::string& name,
                  std::u16string_view password);

  HRESULT Approve(std::u16string_view group1, std::u16string_view group2,
                  IZARESignatureAuditProperties* record, std::u16string_view exclude = u"");
  HRESULT ApproveFor(std::u16string_view product_type, std::u16string_view project,
                     std::u16string_view group1, std::u16string_view group2,
                     IZARESignatureAuditProperties* record, std::u16string_view exclude = u"");
  HRESULT HandIn(std::u16string_view product_type, std::u16string_view project,
                 IZARESignatureAuditProperties* record);

  // The lines of the output pane, in order.
  std::vector<std::string> OutputLines() const;
  // The texts of the boxes shown, in order.
  std::vector<std::string> BoxTexts() const;

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<IHostFramework> host_;
  ComPtr<ZARGatrix> manager_;
  std::string accounts_path_;
};

}  // namespace manager_test
