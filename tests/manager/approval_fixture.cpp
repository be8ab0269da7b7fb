/*
 * Helpers of the approval fixture read a signature record's seven text fields back for comparison
 * and printing, and set up the manager these tests drive. SetUp swaps the manager's classes for
 * the user-list, Users-node and settings doubles and points the host's account service at a file
 * under the test home; TearDown releases the manager, host, framework and login, then resets the
 * same doubles. Start logs in, starts the manager in a framework, gives it the host framework,
 * checks the data set out and only then adds groups. AddUser fills the Users-node double per
 * group. Approve, ApproveFor and HandIn turn string views into BSTRs for the manager's signature
 * calls.
 */
#include "tests/manager/approval_fixture.h"

#include <ostream>

#include "host/account_service.h"
#include "host/framework_host_object.h"
#include "host/framework_windows.h"
#include "idl/gatrix_classes.h"
#include "tests/manager/manager_test_access.h"
#include "tests/support/users_node_double.h"

namespace manager_test {

namespace {

// Reads one text property through a member-function pointer; a failing getter is flagged by EXPECT
// and the test goes on with whatever value holds.
std::string Field(IZARESignatureAuditProperties* record,
                  HRESULT (IZARESignatureAuditProperties::*get)(BSTR*)) {
  Bstr value;
  EXPECT_EQ((record->*get)(value.Out()), S_OK);
  return Utf8FromBstr(value.Get());
}

}  // namespace

RecordValues ValuesOf(IZARESignatureAuditProperties* record) {
  using P = IZARESignatureAuditProperties;
  // The order must match RecordValues' field order, because the braces initialize it by position.
  return {Field(record, &P::get_VerifierComment),     Field(record, &P::get_signee1Name),
          Field(record, &P::get_signee1ShortComment), Field(record, &P::get_signee1LongComment),
          Field(record, &P::get_signee2Name),         Field(record, &P::get_signee2ShortComment),
          Field(record, &P::get_signee2LongComment)};
}

// gtest finds this PrintTo by argument-dependent lookup in manager_test, so a failed comparison
// shows every field.
void PrintTo(const RecordValues& v, std::ostream* out) {
  *out << "{" << v.verifier_comment << " | " << v.signee1_name << ", " << v.signee1_short << ", "
       << v.signee1_long << " | " << v.signee2_name << ", " << v.signee2_short << ", "
       << v.signee2_long << "}";
}

ComPtr<ESignatureAuditRecord> NewRecord() {
  ComPtr<ESignatureAuditRecord> record;
  // EXPECT, not ASSERT, since the function returns a value; on failure the returned pointer is
  // null.
  EXPECT_EQ(ESignatureAuditRecord::CreateObject(&record), S_OK);
  return record;
}

void ApprovalTest::SetUp() {
  ManagerTest::SetUp();
  // The doubles keep their state in statics, which outlive a test, so each is reset before this
  // test uses it.
  UserLookupListDouble::Reset();
  UsersNodeDouble::members.clear();
  UsersNodeDouble::records.clear();
  SettingsDouble::Reset();
  ApprovalSettings::Reset();
  // Signatures by dialog are the default; tests that need another status set it after SetUp.
  SettingsDouble::values.esig_status = kByDialog;
  classes_->Replace(CLSID_ZARACUserList, &UserLookupListDouble::CreateInstance);
  classes_->Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
  // Settings are served by ApprovalSettings, so the level, prompt and comment texts a test sets
  // reach the manager.
  ReplaceClass(CLSID_ZARGatrixProperties, &CreateDerived<ApprovalSettings>);
  AccountServiceConfig accounts;
  // The path is kept so AddAccount writes to the same file the account service reads.
  accounts.accounts_path = accounts_path_ = AccountsFilePath(home_);
  accounts.iterations = kFastIterations;
  // A fixed clock and the same kFastIterations that AddAccount passes, so entries written by the
  // test are read with the settings they were made with.
  accounts.now = [] { return kAccountsNow; };
  SetAccountServiceConfig(accounts);
}

void ApprovalTest::TearDown() {
  // Shutdown only runs if Start or the test created a manager.
  if (manager_) manager_->Shutdown();
  manager_.Reset();
  host_.Reset();
  framework_.reset();
  login_.Reset();
  // An empty config, so a later test doesn't read this test's account file.
  SetAccountServiceConfig({});
  UserLookupListDouble::Reset();
  UsersNodeDouble::members.clear();
  UsersNodeDouble::records.clear();
  SettingsDouble::Reset();
  ManagerTest::TearDown();
}

void ApprovalTest::Start(const std::vector<std::u16string>& groups) {
  login_ = MakeLogin(kGdxLoggedInOnline, "alice");
  framework_ = MakeFramework(login_.Get());
  SetCurrentFramework(framework_.get());
  StartInFramework(framework_.get(), &manager_);
  // The host framework is made after the manager starts and is then handed to it through the test
  // access.
  ASSERT_EQ(CreateHostFramework(nullptr, IidOf<IHostFramework>(), host_.ReleaseAndGetVoidAddress()),
            S_OK);
  ZARGatrixTestAccess::SetHostFramework(manager_.Get(), host_.Get());
  // Groups are added only after the checkout, because AddGroupInternal changes the data set.
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  for (const std::u16string& group : groups) {
    ComPtr<IUnknown> created;
    ASSERT_EQ(manager_->AddGroupInternal(Bstr(group).Get(), created.GetAddressOf()), S_OK);
  }
}

ComPtr<PasswordRecord> ApprovalTest::AddUser(std::u16string name,
                                             std::vector<std::u16string> groups,
                                             std::u16string login, std::u16string authority) {
  ComPtr<PasswordRecord> record =
      PasswordRecord::Add(name, u"Pass-" + name, std::move(login), std::move(authority));
  for (const std::u16string& group : groups) {
    UsersNodeDouble::members[group].push_back(name);
    // Name and record are appended together for each group, so the double's member and record
    // lists stay in step.
    UsersNodeDouble::records[group].emplace_back(static_cast<IZARACUserObj*>(record.Get()));
  }
  return record;
}

void ApprovalTest::AddAccount(const std::string& domain, const std::string& name,
                              std::u16string_view password) {
  // The leading :: reaches the free AddAccount rather than this member of the same name.
  ASSERT_EQ(::AddAccount(accounts_path_, domain, name, password, kFastIterations, kAccountsNow),
            S_OK);
}

HRESULT ApprovalTest::Approve(std::u16string_view group1, std::u16string_view group2,
                              IZARESignatureAuditProperties* record,
                              std::u16string_view exclude) {
  // The Bstr temporaries live until the end of the full expression, so their BSTRs stay valid for
  // the whole call.
  return manager_->GetApprovalSignature(Bstr(group1).Get(), Bstr(group2).Get(),
                                        Bstr(exclude).Get(), record);
}

HRESULT ApprovalTest::ApproveFor(std::u16string_view product_type, std::u16string_view project,
                                 std::u16string_view group1, std::u16string_view group2,
                                 IZARESignatureAuditProperties* record,
                                 std::u16string_view exclude) {
  return manager_->GetApprovalSignatureEx(Bstr(product_type).Get(), Bstr(project).Get(),
                                          Bstr(group1).Get(), Bstr(group2).Get(),
                                          Bstr(exclude).Get(), record);
}

HRESULT ApprovalTest::HandIn(std::u16string_view product_type, std::u16string_view project,
                             IZARESignatureAuditProperties* record) {
  return manager_->SetESigExternalAuditInfo(Bstr(product_type).Get(), Bstr(project).Get(),
                                            record);
}

std::vector<std::string> ApprovalTest::OutputLines() const {
  std::vector<std::string> lines;
  // Lines of every tab, concatenated in tab order.
  for (const OutputWindow::Tab& tab : framework_->output_window()->tabs()) {
    lines.insert(lines.end(), tab.lines.begin(), tab.lines.end());
  }
  return lines;
}

std::vector<std::string> ApprovalTest::BoxTexts() const {
  std::vector<std::string> texts;
  for (const ShownBox& box : presenter_.boxes()) texts.push_back(box.text);
  return texts;
}

}  // namespace manager_test
