// The manager's approvals: the refusals told before any dialog, the signers a host collects
// itself, and the one- and two-signer dialogs driven as a person would, with the boxes, output
// lines and signature records each path leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/one_signer_dialog.h"
#include "manager/two_signer_dialog.h"
#include "tests/manager/approval_fixture.h"
#include "tests/manager/dialog_entries.h"

namespace manager_test {
namespace {

// The texts of the output lines and boxes the manager shows, compared word for word.
constexpr char kNotGiven[] = "The electronic signature could not be given.";
constexpr char kCancelled[] = "The electronic signature was cancelled.";
constexpr char kSameSigner[] = "The two signatures must be given by two different users.";

// Prefix of every refusal told in an error box before any dialog opens.
std::string CannotBeGiven(const std::string& reason) {
  return "The approval cannot be given: " + reason;
}
std::string GroupMissing(const char* number) {
  return CannotBeGiven(std::string("The group of signer ") + number + " is missing or unknown.");
}
std::string NoSigner(const char* number) {
  return CannotBeGiven(std::string("The group of signer ") + number +
                       " has no member who may sign.");
}

// Counting references shows whether the manager still holds a handed-in record: 2 while held, 1
// once released.
ULONG RefsOf(IZARESignatureAuditProperties* record) { return RefCount(record); }

// Notes, at each box, what the host's output pane looked like.
class PaneWatchingPresenter : public ScriptedPresenter {
 public:
  // Runs just before each box is shown, so a test can look at the output pane at that moment.
  std::function<void()> at_box;
  int ShowMessageBox(const MessageBoxRequest& box) override {
    if (at_box) at_box();
    return ScriptedPresenter::ShowMessageBox(box);
  }
};

// Each case hands signers in first, then asks for an approval that must be refused or skipped
// without a dialog.
TEST_F(ApprovalTest, RefusalsAreToldBeforeAnyDialogAndForgetTheHandedInSigners) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops", u"QA"});
  const std::string no_record = CannotBeGiven("There is no signature record to write the signers into.");
  const struct {
    const char* name;
    LONG status;
    LONG level;
    std::u16string group1;
    std::u16string group2;
    bool record;
    HRESULT result;
    std::string box;  // empty: none
  } cases[] = {
      {"signatures off", 0, 1, u"", u"", false, S_OK, ""},
      {"level 3", kByDialog, 3, u"Ops", u"QA", true, E_FAIL, ""},
      {"level 0, external", kExternal, 0, u"Ops", u"QA", true, E_FAIL, ""},
      {"no group 1", kByDialog, 1, u"", u"QA", true, ZAR_E_CANNOT_SIGN, GroupMissing("1")},
      {"unknown group 1", kExternal, 2, u"Nobody", u"QA", true, ZAR_E_CANNOT_SIGN,
       GroupMissing("1")},
      {"unknown group 2", kByDialog, 2, u"ops", u"Nobody", true, ZAR_E_CANNOT_SIGN,
       GroupMissing("2")},
      {"groups before the record", kByDialog, 2, u"Ops", u"", false, ZAR_E_CANNOT_SIGN,
       GroupMissing("2")},
      {"group 2 unused at level 1; no record", kByDialog, 1, u"OPS", u"Nobody", false,
       ZAR_E_CANNOT_SIGN, no_record},
      {"no record, external", kExternal, 1, u"Ops", u"", false, ZAR_E_CANNOT_SIGN, no_record},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsDouble::values.esig_status = c.status;
    ApprovalSettings::level = c.level;
    ComPtr<ESignatureAuditRecord> handed = NewRecord();
    ASSERT_EQ(HandIn(u"T", u"P", handed.Get()), S_OK);
    // 2: the test's own reference plus the manager's, proving the hand-in was kept.
    EXPECT_EQ(RefsOf(handed.Get()), 2u);
    const size_t boxes = presenter_.boxes().size();
    ComPtr<ESignatureAuditRecord> record = NewRecord();
    EXPECT_EQ(ApproveFor(u"T", u"P", c.group1, c.group2, c.record ? record.Get() : nullptr),
              c.result);
    // Every path, even S_OK with signatures off, releases the handed-in record.
    EXPECT_EQ(RefsOf(handed.Get()), 1u) << "the handed-in signers are forgotten";
    EXPECT_EQ(ValuesOf(record.Get()), RecordValues{});
    // A box appears only when the case names one; an empty text means none.
    ASSERT_EQ(presenter_.boxes().size(), boxes + (c.box.empty() ? 0 : 1));
    if (!c.box.empty()) {
      const ShownBox& box = presenter_.boxes().back();
      EXPECT_EQ(box.text, c.box);
      EXPECT_EQ(box.caption, "Electronic Signature Error");
      EXPECT_EQ(box.icon, "error");
      // Every error box is given an owner window.
      EXPECT_NE(box.owner, nullptr);
    }
  }
  // No case opens a dialog or writes an output line.
  EXPECT_TRUE(presenter_.dialogs().empty());
  EXPECT_TRUE(OutputLines().empty());
}

TEST_F(ApprovalTest, SettingsFailuresAreReturnedAsTheyAre) {
  Start({u"Ops"});
  // With every settings read failing, each entry point returns that error unchanged and shows no
  // box.
  SettingsDouble::values.result = E_UNEXPECTED;
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  EXPECT_EQ(Approve(u"Ops", u"", record.Get()), E_UNEXPECTED);
  LONG status = 0;
  LONG level = 0;
  EXPECT_EQ(manager_->GetESigStatus(&status, &level), E_UNEXPECTED);
  EXPECT_EQ(manager_->ApprovalsEnabled(&status), E_UNEXPECTED);
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(ApprovalTest, ExternalSignersMustSatisfyTheApproval) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops"});
  AddUser(u"carol", {u"QA"});
  AddUser(u"dave", {u"Ops", u"QA"});
  // The administrator is in both groups, yet the cases show he is never accepted, whatever the
  // case of his name.
  AddUser(u"_Administrator", {u"Ops", u"QA"});
  SettingsDouble::values.esig_status = kExternal;
  struct Signer {
    std::u16string name, short_comment, long_comment;
  };
  const struct {
    const char* name;
    LONG level;
    std::u16string asked_project;  // handed in for "Line 1"
    Signer first;
    Signer second;
    std::u16string exclude;
    HRESULT result;
    RecordValues written;
  } cases[] = {
      {"one signer, project in other case", 1, u"LINE 1", {u"bob", u"s1", u"long 1"}, {}, u"",
       S_OK, {"", "bob", "s1", "long 1", "", "", ""}},
      {"another project", 1, u"Line 2", {u"bob", u"s1", u"long 1"}, {}, u"",
       ZAR_E_SIGNERS_NOT_SATISFIED, {}},
      {"no long comment", 1, u"Line 1", {u"bob", u"s1", u""}, {}, u"",
       ZAR_E_SIGNERS_NOT_SATISFIED, {}},
      {"not in group 1", 1, u"Line 1", {u"carol", u"", u"long"}, {}, u"",
       ZAR_E_SIGNERS_NOT_SATISFIED, {}},
      {"unknown user", 1, u"Line 1", {u"zed", u"", u"long"}, {}, u"",
       ZAR_E_SIGNERS_NOT_SATISFIED, {}},
      {"excluded", 1, u"Line 1", {u"bob", u"", u"long"}, {}, u"BOB",
       ZAR_E_SIGNERS_NOT_SATISFIED, {}},
      {"the special administrator", 1, u"Line 1", {u"_administrator", u"", u"long"}, {}, u"",
       ZAR_E_SIGNERS_NOT_SATISFIED, {}},
      {"two signers", 2, u"Line 1", {u"bob", u"", u"long 1"}, {u"carol", u"s2", u"long 2"}, u"",
       S_OK, {"", "bob", "", "long 1", "carol", "s2", "long 2"}},
      {"one person twice", 2, u"Line 1", {u"dave", u"", u"long 1"}, {u"DAVE", u"", u"long 2"},
       u"", ZAR_E_SIGNERS_NOT_SATISFIED, {"", "dave", "", "long 1", "", "", ""}},
      {"signer 2 not in group 2", 2, u"Line 1", {u"dave", u"", u"long 1"},
       {u"bob", u"", u"long 2"}, u"", ZAR_E_SIGNERS_NOT_SATISFIED,
       {"", "dave", "", "long 1", "", "", ""}},
      {"signer 2 excluded", 2, u"Line 1", {u"bob", u"", u"long 1"}, {u"carol", u"", u"long 2"},
       u"Carol", ZAR_E_SIGNERS_NOT_SATISFIED, {"", "bob", "", "long 1", "", "", ""}},
      {"signer 1 refused, signer 2 never read", 2, u"Line 1", {u"carol", u"", u"long 1"},
       {u"carol", u"", u"long 2"}, u"", ZAR_E_SIGNERS_NOT_SATISFIED, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApprovalSettings::level = c.level;
    ComPtr<ESignatureAuditRecord> handed = NewRecord();
    handed->put_signee1Name(Bstr(c.first.name).Get());
    handed->put_signee1ShortComment(Bstr(c.first.short_comment).Get());
    handed->put_signee1LongComment(Bstr(c.first.long_comment).Get());
    handed->put_signee2Name(Bstr(c.second.name).Get());
    handed->put_signee2ShortComment(Bstr(c.second.short_comment).Get());
    handed->put_signee2LongComment(Bstr(c.second.long_comment).Get());
    ASSERT_EQ(HandIn(u"Recipe", u"Line 1", handed.Get()), S_OK);
    ComPtr<ESignatureAuditRecord> record = NewRecord();
    EXPECT_EQ(ApproveFor(u"recipe", c.asked_project, u"Ops", u"QA", record.Get(), c.exclude),
              c.result);
    EXPECT_EQ(ValuesOf(record.Get()), c.written);
    // The handed record is released after each approval, whatever its result.
    EXPECT_EQ(RefsOf(handed.Get()), 1u);
  }
  // Without anything handed in nobody has signed.
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  // The last hand-in was used up by the loop, so nothing is handed in now.
  EXPECT_EQ(ApproveFor(u"Recipe", u"Line 1", u"Ops", u"QA", record.Get()),
            ZAR_E_SIGNERS_NOT_SATISFIED);
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_TRUE(presenter_.dialogs().empty());
  EXPECT_TRUE(OutputLines().empty());
}

TEST_F(ApprovalTest, HandingInAgainForTheSameApprovalKeepsTheFirstSigners) {
  Start({u"Ops"});
  AddUser(u"bob", {u"Ops"});
  AddUser(u"carol", {u"Ops"});
  SettingsDouble::values.esig_status = kExternal;
  // Makes a record with signer 1's name and the long comment these checks require.
  auto signed_by = [](const char16_t* name) {
    ComPtr<ESignatureAuditRecord> handed = NewRecord();
    handed->put_signee1Name(Bstr(name).Get());
    handed->put_signee1LongComment(Bstr(u"fine").Get());
    return handed;
  };
  ComPtr<ESignatureAuditRecord> bob = signed_by(u"bob");
  ComPtr<ESignatureAuditRecord> carol = signed_by(u"carol");
  // Hands in bob for T/P, then carol for t and the given project, and asks for T and that project.
  auto signer_after = [&](const char16_t* second_project) {
    EXPECT_EQ(HandIn(u"T", u"P", bob.Get()), S_OK);
    EXPECT_EQ(HandIn(u"t", second_project, carol.Get()), S_OK);
    ComPtr<ESignatureAuditRecord> record = NewRecord();
    const HRESULT hr = ApproveFor(u"T", second_project, u"Ops", u"", record.Get());
    return hr == S_OK ? ValuesOf(record.Get()).signee1_name : "refused";
  };
  // "p" is the same approval in another case, so bob's first hand-in is kept and carol's is
  // ignored.
  EXPECT_EQ(signer_after(u"p"), "bob");
  // "Q" is a different approval, so the approval for it is signed by carol.
  EXPECT_EQ(signer_after(u"Q"), "carol");

  // Three nulls forget what was handed in.
  EXPECT_EQ(HandIn(u"T", u"P", bob.Get()), S_OK);
  EXPECT_EQ(manager_->SetESigExternalAuditInfo(nullptr, nullptr, nullptr), S_OK);
  // Clearing released the manager's reference to bob's record.
  EXPECT_EQ(RefsOf(bob.Get()), 1u);
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  // After the clear nothing matches, not even the empty product and project.
  EXPECT_EQ(ApproveFor(u"", u"", u"Ops", u"", record.Get()), ZAR_E_SIGNERS_NOT_SATISFIED);
}

// The script plays the refusals a person meets before signing, checking each box and what the
// dialog shows.
TEST_F(ApprovalTest, OneSignerSignsAfterTheRefusalsHisDialogShows) {
  Start({u"Ops"});
  AddUser(u"bob", {u"Ops"});
  AddUser(u"carol", {u"Ops"});
  AddUser(u"_Administrator", {u"Ops"});
  AddUser(u"erin", {u"Ops"});
  ApprovalSettings::prompt = u"Approve\r\nthe new\r\nrecipe\r\nnow.";
  // Comment texts are split at line breaks and empty lines are dropped:
  // "\r\nReviewed\r\n\r\nTested" gives two entries.
  ApprovalSettings::comments1 = u"\r\nReviewed\r\n\r\nTested";
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  record->put_VerifierComment(Bstr(u"Checked by QA").Get());

  presenter_.OnDialog(OneSignerDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        // The administrator is never offered, and erin is left out because "Erin" is excluded in
        // any case.
        EXPECT_EQ(EntriesOf(d, OneSignerDlg::kSigner1List),
                  (std::vector<std::string>{"bob", "carol"}));
        EXPECT_EQ(d.GetCurSel(OneSignerDlg::kSigner1List), 0);
        EXPECT_EQ(EntriesOf(d, OneSignerDlg::kSigner1Comments),
                  (std::vector<std::string>{"Reviewed", "Tested"}));
        EXPECT_EQ(d.GetDlgItemText(OneSignerDlg::kPrompt), "Approve\r\nthe new\r\nrecipe\r\nnow.");
        // The four-line prompt gets a vertical scrollbar; the one-line default in the next test
        // doesn't.
        EXPECT_TRUE(d.GetControl(OneSignerDlg::kPrompt)->vertical_scroll);
        EXPECT_FALSE(d.IsWindowEnabled(OneSignerDlg::kSigner1Authority));
        const DialogControl* password = d.GetControl(OneSignerDlg::kSigner1Password);
        EXPECT_EQ(password->kind, ControlKind::kPasswordEdit);
        EXPECT_EQ(password->limit, 127u);
      })
      .Click(OneSignerDlg::kVerifierComment)
      .Select(OneSignerDlg::kSigner1List, 1)
      .Type(OneSignerDlg::kSigner1FreeComment, " \t ")
      .OK()
      .Type(OneSignerDlg::kSigner1FreeComment, "  All good \t")
      .Type(OneSignerDlg::kSigner1Password, "Pass-bob")
      .OK()
      .Inspect([](Dialog& d) {
        // After a wrong password the focus returns to the password field with its whole text
        // selected: 0 to 8 covers "Pass-bob".
        EXPECT_EQ(d.GetFocusId(), OneSignerDlg::kSigner1Password);
        int start = -1;
        int end = -1;
        EXPECT_TRUE(d.GetSel(OneSignerDlg::kSigner1Password, &start, &end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 8);
      })
      .Type(OneSignerDlg::kSigner1Password, "Pass-carol")
      .Select(OneSignerDlg::kSigner1Comments, 1)
      .OK();
  EXPECT_EQ(Approve(u"Ops", u"", record.Get(), u"Erin"), S_OK);
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
  // The free comment is stored trimmed as the long comment, and the chosen comment entry "Tested"
  // as the short one.
  EXPECT_EQ(ValuesOf(record.Get()),
            (RecordValues{"Checked by QA", "carol", "Tested", "All good", "", "", ""}));
  // Three boxes: the verifier comment, the empty-comment refusal and the wrong password.
  ASSERT_EQ(presenter_.boxes().size(), 3u);
  const ShownBox& verifier = presenter_.boxes()[0];
  EXPECT_EQ(verifier.text, "Checked by QA");
  EXPECT_EQ(verifier.caption, "Verifier Comment");
  EXPECT_EQ(verifier.type, MB_OK);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Checked by QA", "Enter a comment.",
                                                  "The password of user carol is wrong."}));
  EXPECT_EQ(presenter_.boxes()[1].caption, "Approval");
  EXPECT_EQ(presenter_.boxes()[2].icon, "warning");
  EXPECT_TRUE(OutputLines().empty());
}

TEST_F(ApprovalTest, AOneSignerDialogEndedWithoutSignatureIsReported) {
  Start({u"Ops", u"Admins"});
  AddUser(u"bob", {u"Ops"});
  AddUser(u"_Administrator", {u"Admins"});
  AddUser(u"erin", {u"Admins"});
  // Cases: cancelled after a look at the empty verifier comment; three wrong passwords; and a
  // group whose only members are the administrator and the excluded erin, so no dialog opens.
  const struct {
    const char* name;
    std::u16string group;
    int wrong_passwords;  // then cancel when fewer than three
    HRESULT result;
    std::vector<std::string> boxes;
    bool dialog_shown;
    const char* line;
  } cases[] = {
      {"cancelled", u"Ops", 0, ZAR_E_SIGNATURE_CANCELLED, {"There is no verifier comment."}, true,
       kCancelled},
      {"locked out", u"Ops", 3, ZAR_E_CANNOT_SIGN,
       {"There is no verifier comment.", "The password of user bob is wrong.",
        "The password of user bob is wrong.",
        "User bob gave a wrong password three times in a row and is locked out."},
       true, kNotGiven},
      {"nobody who may sign", u"Admins", 0, ZAR_E_SIGNATURE_CANCELLED, {NoSigner("1")}, false,
       kCancelled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A presenter per case, installed for this iteration only, so its boxes and dialogs count only
    // this case.
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    if (c.dialog_shown) {
      DialogScript& script = presenter.OnDialog(OneSignerDlg::kTemplateId);
      script
          .Inspect([](Dialog& d) {
            // The default one-line prompt has no scrollbar.
            EXPECT_FALSE(d.GetControl(OneSignerDlg::kPrompt)->vertical_scroll);
          })
          .Click(OneSignerDlg::kVerifierComment)
          .Type(OneSignerDlg::kSigner1FreeComment, "ok");
      for (int i = 0; i < c.wrong_passwords; ++i) {
        script.Type(OneSignerDlg::kSigner1Password, "wrong").OK();
      }
      // Three wrong passwords end the dialog by themselves; fewer need a cancel.
      if (c.wrong_passwords < 3) script.Cancel();
    }
    const size_t lines = OutputLines().size();
    ComPtr<ESignatureAuditRecord> record = NewRecord();
    EXPECT_EQ(Approve(c.group, u"", record.Get(), u"erin"), c.result);
    EXPECT_TRUE(presenter.Problems().empty()) << testing::PrintToString(presenter.Problems());
    std::vector<std::string> boxes;
    for (const ShownBox& box : presenter.boxes()) boxes.push_back(box.text);
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(presenter.dialogs().size(), c.dialog_shown ? 1u : 0u);
    const std::vector<std::string> output = OutputLines();
    // Each case writes exactly one output line, its outcome.
    ASSERT_EQ(output.size(), lines + 1);
    EXPECT_EQ(output.back(), c.line);
    // The record stays empty whenever no signature is given.
    EXPECT_EQ(ValuesOf(record.Get()), RecordValues{});
  }
}

TEST_F(ApprovalTest, ATwoSignerDialogThatCannotBeSignedEndsBeforeItIsShown) {
  Start({u"Ops", u"QA", u"Empty", u"Solo"});
  AddUser(u"bob", {u"Ops", u"QA"});
  AddUser(u"dave", {u"QA", u"Solo"});
  AddUser(u"carol", {u"Ops"});
  ApprovalSettings::level = 2;
  const struct {
    const char* name;
    std::u16string group1;
    std::u16string group2;
    std::u16string exclude;
    std::string box;
  } cases[] = {
      // The first reason stops the dialog; group 2 is never looked at.
      {"both groups empty", u"Empty", u"Empty", u"", NoSigner("1")},
      {"group 2 empty", u"Ops", u"Empty", u"", NoSigner("2")},
      {"group 2 empty after the exclusion", u"Ops", u"Solo", u"DAVE", NoSigner("2")},
      {"one person offered for both", u"Solo", u"QA", u"bob", CannotBeGiven(kSameSigner)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaneWatchingPresenter presenter;
    PresenterScope scope(presenter);
    // The pane is brought up before the box, and its line is written after it.
    const size_t tools_shown = framework_->tool_manager()->shown().size();
    const size_t lines = OutputLines().size();
    std::string pane_at_box;
    // Records whether the pane had been brought up and how many lines were new when the box
    // appeared.
    presenter.at_box = [&] {
      pane_at_box = framework_->tool_manager()->shown().size() > tools_shown ? "shown" : "hidden";
      pane_at_box += ", " + std::to_string(OutputLines().size() - lines) + " new lines";
    };
    ComPtr<ESignatureAuditRecord> record = NewRecord();
    EXPECT_EQ(Approve(c.group1, c.group2, record.Get(), c.exclude), ZAR_E_SIGNATURE_CANCELLED);
    EXPECT_TRUE(presenter.dialogs().empty());
    ASSERT_EQ(presenter.boxes().size(), 1u);
    EXPECT_EQ(presenter.boxes()[0].text, c.box);
    // The pane is shown before the box and its line comes after it: none is new at the box.
    EXPECT_EQ(pane_at_box, "shown, 0 new lines");
    EXPECT_EQ(OutputLines().back(), kCancelled);
  }
}

// Signer 1 signs first. The second list then drops him and gets the focus, and only then can the
// dialog be finished.
TEST_F(ApprovalTest, TwoSignersSignInTurnAndSignerOneLeavesTheSecondList) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops", u"QA"});
  AddUser(u"carol", {u"Ops"});
  AddUser(u"dave", {u"QA"});
  ApprovalSettings::level = 2;
  ApprovalSettings::prompt = u"Approve\r\nthe recipe\r\nnow.";
  ApprovalSettings::comments2 = u"Second look";
  using D = TwoSignerDlg;
  presenter_.OnDialog(D::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_TRUE(d.GetControl(D::kPrompt)->vertical_scroll);
        EXPECT_EQ(EntriesOf(d, D::kSigner1List), (std::vector<std::string>{"bob", "carol"}));
        EXPECT_EQ(EntriesOf(d, D::kSigner2List), (std::vector<std::string>{"bob", "dave"}));
        EXPECT_EQ(EntriesOf(d, D::kSigner2Comments), (std::vector<std::string>{"Second look"}));
        // Until signer 1 signs, signer 2's controls and OK are disabled.
        for (UINT id : {D::kSigner2List, D::kSigner2Password, D::kSigner2Comments,
                        D::kSigner2FreeComment, static_cast<UINT>(IDOK)}) {
          EXPECT_FALSE(d.IsWindowEnabled(id)) << id;
        }
        EXPECT_EQ(d.GetControl(D::kSigner2Password)->kind, ControlKind::kPasswordEdit);
        EXPECT_EQ(d.GetControl(D::kSigner2Password)->limit, 127u);
      })
      .Type(D::kSigner1FreeComment, "first")
      .Type(D::kSigner1Password, "Pass-bob")
      .Click(D::kSignFirst)
      .Inspect([](Dialog& d) {
        for (UINT id : {D::kSignFirst, D::kSigner1List, D::kSigner1Password,
                        D::kSigner1Comments, D::kSigner1FreeComment}) {
          EXPECT_FALSE(d.IsWindowEnabled(id)) << id;
        }
        EXPECT_TRUE(d.IsWindowEnabled(IDOK));
        // bob signed first and leaves the second list, so dave is selected.
        EXPECT_EQ(EntriesOf(d, D::kSigner2List), (std::vector<std::string>{"dave"}));
        EXPECT_EQ(d.GetCurSel(D::kSigner2List), 0);
        EXPECT_EQ(d.GetFocusId(), D::kSigner2List);
      })
      .Type(D::kSigner2FreeComment, "second")
      .Type(D::kSigner2Password, "Pass-dave")
      .Select(D::kSigner2Comments, 0)
      .OK();
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  EXPECT_EQ(Approve(u"Ops", u"QA", record.Get()), S_OK);
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
  // No box at all: the verifier comment was never asked for and nothing was refused.
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(ValuesOf(record.Get()),
            (RecordValues{"", "bob", "", "first", "dave", "Second look", "second"}));
}

// bob is the only member of QA; once he signs first the second list is empty.
TEST_F(ApprovalTest, ASecondListLeftEmptyBySignerOneEndsTheDialog) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops", u"QA"});
  AddUser(u"carol", {u"Ops"});
  ApprovalSettings::level = 2;
  using D = TwoSignerDlg;
  presenter_.OnDialog(D::kTemplateId)
      .Type(D::kSigner1FreeComment, "first")
      .Type(D::kSigner1Password, "Pass-bob")
      .Click(D::kSignFirst);
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  // The dialog ends by itself with the same-signer box; the script has no Cancel.
  EXPECT_EQ(Approve(u"Ops", u"QA", record.Get()), ZAR_E_SIGNATURE_CANCELLED);
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, kSameSigner);
  EXPECT_EQ(presenter_.boxes()[0].caption, "Approval");
  EXPECT_EQ(OutputLines(), std::vector<std::string>{kCancelled});
  EXPECT_EQ(ValuesOf(record.Get()), RecordValues{});
}

// Windows identities: signer 1's entry reads "bob" in his group of one authority and
// "DOM\bob" in the other group, whose members come from two authorities.
class WindowsApprovalTest : public ApprovalTest {
 protected:
  // Windows accounts at level 2; the account file holds bob in DOM and carol in OTHER.
  void SetUp() override {
    ApprovalTest::SetUp();
    SettingsDouble::values.security_provider = kWindowsAccounts;
    ApprovalSettings::level = 2;
    AddAccount("DOM", "bob", u"Win-bob");
    AddAccount("OTHER", "carol", u"Win-carol");
  }
};

// Ops has one authority, so bob's entry is plain "bob"; QA mixes DOM and OTHER, so its entries are
// qualified.
TEST_F(WindowsApprovalTest, SignerOneNeverSignsAsSignerTwoWhateverHisEntryReads) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops", u"QA"}, u"bob", u"DOM");
  AddUser(u"carol", {u"QA"}, u"carol", u"OTHER");
  using D = TwoSignerDlg;
  presenter_.OnDialog(D::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(EntriesOf(d, D::kSigner1List), (std::vector<std::string>{"bob"}));
        EXPECT_EQ(EntriesOf(d, D::kSigner2List),
                  (std::vector<std::string>{"DOM\\bob", "OTHER\\carol"}));
        EXPECT_EQ(d.GetDlgItemText(D::kSigner1Authority), "DOM");
      })
      .Type(D::kSigner1FreeComment, "first")
      .Type(D::kSigner1Password, "Win-bob")
      .Click(D::kSignFirst)
      .Inspect([](Dialog& d) {
        // "DOM\bob" is dropped though signer 1's entry read "bob".
        EXPECT_EQ(EntriesOf(d, D::kSigner2List), (std::vector<std::string>{"OTHER\\carol"}));
        EXPECT_EQ(d.GetDlgItemText(D::kSigner2Authority), "OTHER");
      })
      .Type(D::kSigner2FreeComment, "second")
      .Type(D::kSigner2Password, "Win-carol")
      .OK();
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  EXPECT_EQ(Approve(u"Ops", u"QA", record.Get()), S_OK);
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
  EXPECT_EQ(ValuesOf(record.Get()),
            (RecordValues{"", "DOM\\bob", "", "first", "OTHER\\carol", "", "second"}));
}

// bobby is another record with bob's account; it stays in the second list, but signing with that
// account is refused as the same signer.
TEST_F(WindowsApprovalTest, ABobWhoseAccountMapsToSignerOneIsRefusedAsSignerTwo) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops"}, u"bob", u"DOM");
  // Another record with bob's account: the account still signs as bob.
  AddUser(u"bobby", {u"QA"}, u"bob", u"DOM");
  AddUser(u"carol", {u"QA"}, u"carol", u"OTHER");
  using D = TwoSignerDlg;
  presenter_.OnDialog(D::kTemplateId)
      .Type(D::kSigner1FreeComment, "first")
      .Type(D::kSigner1Password, "Win-bob")
      .Click(D::kSignFirst)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(EntriesOf(d, D::kSigner2List),
                  (std::vector<std::string>{"DOM\\bob", "OTHER\\carol"}));
      })
      .Type(D::kSigner2FreeComment, "second")
      .Type(D::kSigner2Password, "Win-bob")
      .OK()
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetFocusId(), D::kSigner2Password); })
      .Cancel();
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  EXPECT_EQ(Approve(u"Ops", u"QA", record.Get()), ZAR_E_SIGNATURE_CANCELLED);
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, kSameSigner);
  EXPECT_EQ(presenter_.boxes()[0].caption, "Approval");
  EXPECT_EQ(ValuesOf(record.Get()), RecordValues{});
}

// Left out: a user without a login, one with an empty authority, the administrator and the
// excluded erin. Only those who may sign count towards a list's authorities: Ops keeps DOM alone
// and reads plain, QA holds DOM and dom and reads qualified.
TEST_F(WindowsApprovalTest, EachListChoosesItsOwnEntryTextsAndOffersOnlyWhoMaySign) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops", u"QA"}, u"bob", u"DOM");
  AddUser(u"carol", {u"Ops"}, u"carol", u"DOM");
  AddUser(u"nowin", {u"Ops", u"QA"});
  AddUser(u"half", {u"Ops"}, u"half", u"");
  AddUser(u"_Administrator", {u"Ops", u"QA"}, u"admin", u"DOM");
  AddUser(u"erin", {u"Ops", u"QA"}, u"erin", u"ELSEWHERE");
  // Authorities are compared exactly: "dom" is another one.
  AddUser(u"frank", {u"QA"}, u"frank", u"dom");
  using D = TwoSignerDlg;
  presenter_.OnDialog(D::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(EntriesOf(d, D::kSigner1List), (std::vector<std::string>{"bob", "carol"}));
        EXPECT_EQ(EntriesOf(d, D::kSigner2List),
                  (std::vector<std::string>{"DOM\\bob", "dom\\frank"}));
      })
      .Cancel();
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  EXPECT_EQ(Approve(u"Ops", u"QA", record.Get(), u"ERIN"), ZAR_E_SIGNATURE_CANCELLED);
  EXPECT_TRUE(presenter_.Problems().empty()) << testing::PrintToString(presenter_.Problems());
}

TEST_F(ApprovalTest, GroupQuestionsAnswerByName) {
  Start({u"Ops", u"QA"});
  AddUser(u"bob", {u"Ops"});
  const struct {
    const char16_t* user;
    const char16_t* group;
    HRESULT result;
  } memberships[] = {
      {u"bob", u"Ops", S_OK},          {u"BOB", u"ops", S_OK},
      {u"bob", u"QA", S_FALSE},        {u"zed", u"Ops", S_FALSE},
      {u"bob", u"Nobody", E_INVALIDARG}, {u"bob", u"", E_INVALIDARG},
  };
  for (const auto& m : memberships) {
    SCOPED_TRACE(Utf16ToUtf8(m.user) + " in " + Utf16ToUtf8(m.group));
    // Users and groups match by name in any case; an unknown user answers S_FALSE, an unknown or
    // empty group E_INVALIDARG.
    EXPECT_EQ(manager_->IsUserInGroup(Bstr(m.user).Get(), Bstr(m.group).Get()), m.result);
  }

  GUID ops{};
  GUID qa{};
  ASSERT_EQ(manager_->GroupNameToGUID(Bstr(u"OPS").Get(), &ops), S_OK);
  ASSERT_EQ(manager_->GroupNameToGUID(Bstr(u"QA").Get(), &qa), S_OK);
  EXPECT_NE(ops, qa);
  Bstr name;
  ASSERT_EQ(manager_->GroupGUIDToName(&qa, name.Out()), S_OK);
  EXPECT_EQ(Utf8FromBstr(name.Get()), "QA");
  GUID unknown = ops;
  // Flipping one bit of Ops's id gives an id no group has.
  unknown.Data4[7] ^= 1;
  EXPECT_EQ(manager_->GroupGUIDToName(&unknown, name.Out()), S_FALSE);
  // An unknown id leaves the name null.
  EXPECT_EQ(name.Get(), nullptr);
  GUID untouched{};
  EXPECT_EQ(manager_->GroupNameToGUID(Bstr(u"Nobody").Get(), &untouched), S_FALSE);
}

TEST_F(ApprovalTest, ApprovalsAreEnabledOnlyForSignaturesByDialog) {
  Start({});
  const struct {
    LONG status;
    LONG level;
    LONG enabled;
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {1, 2, 1}, {1, 3, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << ", level " << c.level);
    SettingsDouble::values.esig_status = c.status;
    ApprovalSettings::level = c.level;
    LONG enabled = -1;
    EXPECT_EQ(manager_->ApprovalsEnabled(&enabled), S_OK);
    EXPECT_EQ(enabled, c.enabled);
    LONG status = -1;
    LONG level = -1;
    EXPECT_EQ(manager_->GetESigStatus(&status, &level), S_OK);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(level, c.level);
  }
}

// A manager initialized without Start has no framework or window: the refusal is still returned,
// but no box is shown.
TEST_F(ApprovalTest, AManagerWithoutUserInterfaceShowsNoErrorBox) {
  login_ = MakeLogin(kGdxLoggedInOnline, "alice");
  ASSERT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
  ASSERT_TRUE(SUCCEEDED(manager_->Initialize(static_cast<IGdxConnect*>(login_.Get()))));
  ComPtr<ESignatureAuditRecord> record = NewRecord();
  EXPECT_EQ(Approve(u"Nobody", u"", record.Get()), ZAR_E_CANNOT_SIGN);
  EXPECT_TRUE(presenter_.boxes().empty());
}

}  // namespace
}  // namespace manager_test
