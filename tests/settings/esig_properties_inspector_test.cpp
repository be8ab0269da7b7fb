// The e-signature configuration in the host's inspector: names, help, drop-down lists, the
// dialogs of the lists and prompts, auto-expansion, and the audit entries of approval groups.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_host_object.h"
#include "platform/com/task_memory.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/settings/esig_properties_fixture.h"

namespace settings_test {
namespace {

using E = ZARGatrixESigProperties;

// Id 0 is the whole object and 31 to 37 are its own properties. 30 and 38, just outside that
// range, get no name.
TEST_F(ESigPropertiesTest, EachShownPropertyHasItsNameAndOthersNone) {
  struct Case {
    DISPID id;
    LONG result;
    const char* name;
  };
  // 33 is flagged as named but its name is empty.
  const Case cases[] = {
      {0, 1, "Electronic Signatures"},     {31, 1, "Approval Level"},
      {32, 1, "Default Signature Type"},   {33, 1, ""},
      {34, 1, "Approver 1 Comments"},      {35, 1, "Approver 2 Comments"},
      {36, 1, "Verification Prompt"},      {37, 1, "Approval Prompt"},
      {30, 0, ""},                         {38, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Bstr name;
    LONG result = -1;
    ASSERT_EQ(esig_->GetCustomPropertyName(Self(), c.id, name.Out(), &result), S_OK);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Utf8FromBstr(name.Get()), c.name);
  }
}

TEST_F(ESigPropertiesTest, TheInspectorsQuestionsHaveFixedAnswers) {
  LONG answer = -1;
  // No property is ever hidden.
  for (DISPID id : {0, 31, 33, 36}) {
    EXPECT_EQ(esig_->IsPropertyHidden(Self(), id, &answer), S_OK);
    EXPECT_EQ(answer, 0);
  }
  EXPECT_EQ(esig_->BeforePropertyChange(Self(), 31, nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(esig_->AfterPropertyChange(Self(), 31), S_OK);
  // A null options pointer is accepted here, and the fixed value comes back as the HRESULT.
  EXPECT_EQ(esig_->QueryChangeOptions(Self(), 31, nullptr), static_cast<HRESULT>(99999));
  EXPECT_EQ(esig_->PropertyChanged(), S_OK);
  for (DISPID id : {33, 34, 37, 38}) {
    EXPECT_EQ(esig_->SupportCustomEditDialog(Self(), id, &answer), S_OK);
    // Only 34 to 37, the two comment lists and the two prompts, have custom editors. 33 and 38
    // have none.
    EXPECT_EQ(answer, id >= 34 && id <= 37 ? 1 : 0) << id;
    EXPECT_EQ(esig_->HasCustomEditDialog(id), id >= 34 && id <= 37 ? S_OK : S_FALSE) << id;
  }
  Bstr display;
  EXPECT_EQ(esig_->GetDisplayString(31, display.Out()), E_NOTIMPL);
  Variant value;
  EXPECT_EQ(esig_->GetPredefinedValue(31, 1, value.Get()), E_NOTIMPL);
}

// Approval level offers cookies 1 and 2, and signature type offers 0 to 3. Each cookie is the
// value its text names.
TEST_F(ESigPropertiesTest, TheTwoNumbersOfferTheNamesOfTheirValues) {
  struct Case {
    DISPID id;
    std::vector<std::u16string> texts;
    std::vector<DWORD> cookies;
  };
  const Case cases[] = {
      {31, {u"One approver", u"Two approvers"}, {1, 2}},
      {32, {u"None", u"Verification", u"Approval", u"Verification or approval"}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    CALPOLESTR strings{};
    CADWORD cookies{};
    ASSERT_EQ(esig_->GetPredefinedStrings(c.id, &strings, &cookies), S_OK);
    std::vector<std::u16string> texts;
    for (ULONG i = 0; i < strings.cElems; ++i) {
      texts.emplace_back(strings.pElems[i]);
      CoTaskMemFree(strings.pElems[i]);
    }
    const std::vector<DWORD> values(cookies.pElems, cookies.pElems + cookies.cElems);
    CoTaskMemFree(strings.pElems);
    CoTaskMemFree(cookies.pElems);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(values, c.cookies);
  }
  CALPOLESTR strings{};
  CADWORD cookies{};
  // Property 33 has no drop-down list.
  EXPECT_EQ(esig_->GetPredefinedStrings(33, &strings, &cookies), E_NOTIMPL);
}

// SetAutoExpand sets up a single yes, which the next ShouldAutoExpand uses up.
TEST_F(ESigPropertiesTest, AutoExpansionIsAnsweredOnceAfterItWasAskedFor) {
  EXPECT_EQ(esig_->ShouldAutoExpand(nullptr, 0), S_FALSE);
  ASSERT_EQ(esig_->SetAutoExpand(), S_OK);
  EXPECT_EQ(esig_->ShouldAutoExpand(nullptr, 0), S_OK);
  EXPECT_EQ(esig_->ShouldAutoExpand(nullptr, 0), S_FALSE);
  EXPECT_EQ(esig_->ShouldAutoCollapse(nullptr, 0), S_FALSE);
}

TEST_F(ESigPropertiesTest, ApprovalGroupChangesAreAuditedOnTheirBehalf) {
  Attach();
  ComPtr<ApprovalGroupDouble> groups = ApprovalGroups();
  ASSERT_TRUE(groups);
  // As the settings object hands it over; TearDown takes it back.
  ASSERT_EQ(groups->Initialize(nullptr, nullptr, esig_.Get(), 0, 0), S_OK);
  struct Case {
    LONG action;
    LONG approver;
    const char16_t* previous;
    const char16_t* next;
    const char* audited;
  };
  // Action 1 reads check-in, 2 reads destroy and others read Unknown. Approver 3 is reported as 2,
  // 4 as 3, and 0 or negative as 0. A null name is shown as empty quotes.
  const Case cases[] = {
      {1, 1, u"QA", u"Production",
       "The group of approver 1 for check-in was changed from \"QA\" to \"Production\"."},
      {2, 2, u"QA", nullptr,
       "The group of approver 2 for destroy was changed from \"QA\" to \"\"."},
      {3, 3, nullptr, u"QA",
       "The group of approver 2 for Unknown was changed from \"\" to \"QA\"."},
      {1, 4, u"A", u"B",
       "The group of approver 3 for check-in was changed from \"A\" to \"B\"."},
      {1, 0, u"A", u"B",
       "The group of approver 0 for check-in was changed from \"A\" to \"B\"."},
      {1, -2, u"A", u"B",
       "The group of approver 0 for check-in was changed from \"A\" to \"B\"."},
  };
  for (const Case& c : cases) {
    login_->entries.clear();
    Bstr previous = c.previous ? Bstr(c.previous) : Bstr();
    Bstr next = c.next ? Bstr(c.next) : Bstr();
    EXPECT_EQ(groups->audit->AuditApprovalGroupChange(c.action, c.approver, previous.Get(),
                                                      next.Get()),
              S_OK);
    // Each change posts exactly one entry, always under the same title and source.
    ASSERT_EQ(login_->entries.size(), 1u);
    EXPECT_EQ(login_->entries[0].message, c.audited);
    EXPECT_EQ(login_->entries[0].title, "Access Control Settings");
    EXPECT_EQ(login_->entries[0].source, "Access Control");
  }
  // With auditing off the call still succeeds but posts nothing.
  login_->auditing = false;
  login_->entries.clear();
  EXPECT_EQ(groups->audit->AuditApprovalGroupChange(1, 1, nullptr, nullptr), S_OK);
  EXPECT_TRUE(login_->entries.empty());
}

// The dialogs scripted: each call noted, the answer and text the test gives.
class ESigCustomEditTest : public ESigPropertiesTest {
 protected:
  // One dialog call: which dialog opened, its starting text, and whether that text was null. A
  // null text and an empty one are told apart this way.
  struct Call {
    ESigTextDialog which;
    std::u16string current;
    bool current_null;
  };
  void SetUp() override {
    ESigPropertiesTest::SetUp();
    // Replaces the real dialogs. Each call is recorded, and the dialog answers Cancel when no
    // answer_ is set, or OK with the answer_ text otherwise.
    SetESigTextDialogForTesting([this](ESigTextDialog which, BSTR current, Bstr* edited) {
      calls_.push_back({which, current ? std::u16string(current, SysStringLen(current)) : u"",
                        current == nullptr});
      if (!answer_) return IDCANCEL;
      *edited = Bstr(*answer_);
      return IDOK;
    });
  }
  // The edit of `id`; result starts at 7 so that an untouched one shows.
  HRESULT Edit(DISPID id, LONG* result) {
    *result = 7;
    return esig_->DisplayCustomEditDialog(nullptr, Self(), id, result);
  }

  std::vector<Call> calls_;
  std::optional<std::u16string> answer_;  // none: Cancel
};

TEST_F(ESigCustomEditTest, EachTextOpensItsDialogWithTheHeldText) {
  Attach();
  ASSERT_EQ(esig_->SetValues(1, 3, Bstr(u"approve").Get(), Bstr(u"verify").Get(),
                             Bstr(u"one\r\n").Get(), Bstr(u"two\r\n").Get()),
            S_OK);
  // A list emptied by its setter is held as null, and reaches the dialog so.
  ASSERT_EQ(esig_->put_ApprovalAuditList1(nullptr), S_OK);
  // Clearing list 1 was itself audited, so the entries are emptied before the dialogs run.
  login_->entries.clear();
  LONG result = 0;
  // Cancel gives S_FALSE for every text, and Cancel must not audit.
  for (DISPID id : {34, 35, 36, 37}) EXPECT_EQ(Edit(id, &result), S_FALSE);
  EXPECT_EQ(result, 7);  // untouched by Cancel
  ASSERT_EQ(calls_.size(), 4u);
  // 34 and 35 open the two comment lists, 36 the verification prompt and 37 the approval prompt.
  EXPECT_EQ(calls_[0].which, ESigTextDialog::kAuditList1);
  EXPECT_TRUE(calls_[0].current_null);
  EXPECT_EQ(calls_[1].which, ESigTextDialog::kAuditList2);
  EXPECT_EQ(calls_[1].current, u"two\r\n");
  EXPECT_EQ(calls_[2].which, ESigTextDialog::kVerifyPrompt);
  EXPECT_EQ(calls_[2].current, u"verify");
  EXPECT_EQ(calls_[3].which, ESigTextDialog::kApprovalPrompt);
  EXPECT_EQ(calls_[3].current, u"approve");
  EXPECT_TRUE(login_->entries.empty());

  // 33 has no dialog. The result is set to 0 and the dialog is never called.
  EXPECT_EQ(Edit(33, &result), S_FALSE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(calls_.size(), 4u);
}

TEST_F(ESigCustomEditTest, OkStoresAChangedTextAndAnEmptyPromptFallsBackToItsDefault) {
  Attach();
  ASSERT_EQ(esig_->SetValues(1, 3, Bstr(u"approve").Get(), Bstr(u"verify").Get(),
                             Bstr(u"one\r\n").Get(), Bstr(u"two\r\n").Get()),
            S_OK);
  struct Case {
    DISPID id;
    std::u16string answer;
    const char* audited;  // null: nothing changed
  };
  // Giving back the held text unchanged audits nothing. Any other text, an empty one included, is
  // stored and audited once.
  const Case cases[] = {
      {37, u"approve", nullptr},
      {37, u"Approve", "The approval prompt was changed."},
      {37, u"", "The approval prompt was changed."},
      {36, u"", "The verification prompt was changed."},
      {34, u"", "The comment list of approver 1 was changed."},
      {35, u"three\r\n", "The comment list of approver 2 was changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    login_->entries.clear();
    answer_ = c.answer;
    LONG result = 0;
    EXPECT_EQ(Edit(c.id, &result), S_OK);
    // OK reports 1 through the result.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(login_->Messages(), c.audited ? std::vector<std::string>{c.audited}
                                            : std::vector<std::string>{});
  }
  // An empty prompt is stored as the default text, not as an empty string.
  EXPECT_EQ(Text(&E::get_ApprovalPrompt, esig_.Get()),
            "Enter your user name and password to approve this action.");
  EXPECT_EQ(Text(&E::get_VerifyPrompt, esig_.Get()),
            "Enter your user name and password to confirm this action.");
  Bstr list;
  ASSERT_EQ(esig_->GetAuditList(1, list.Out()), S_OK);
  // The emptied comment list is held as null.
  EXPECT_TRUE(list.IsNull());
  ASSERT_EQ(esig_->GetAuditList(2, list.Out()), S_OK);
  EXPECT_EQ(list.View(), u"three\r\n");

  // An empty prompt confirmed empty again changes nothing.
  ASSERT_EQ(esig_->put_VerifyPrompt(nullptr), S_OK);
  login_->entries.clear();
  answer_ = u"";
  LONG result = 0;
  EXPECT_EQ(Edit(36, &result), S_OK);
  EXPECT_TRUE(login_->entries.empty());
  EXPECT_EQ(Text(&E::get_VerifyPrompt, esig_.Get()), "(null)");
}

TEST_F(ESigPropertiesTest, TheListsAndPromptsOpenTheirDialogs) {
  // The presenter answers the real dialogs in the order they were scripted.
  ScriptedPresenter presenter;
  PresenterScope scope(presenter);
  Attach();
  ASSERT_EQ(esig_->SetValues(1, 3, Bstr(u"approve").Get(), Bstr(u"").Get(),
                             Bstr(u"one\r\n").Get(), Bstr(u"").Get()),
            S_OK);
  // List 1 shows its held text. The typed " two \r\n\r\none" is stored trimmed, with the blank
  // line dropped and every line ending in \r\n, as checked below.
  presenter.OnDialog(213)
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1088), "one\r\n"); })
      .Type(1088, " two \r\n\r\none")
      .OK();
  // The verification prompt was set empty, and OK with nothing typed puts nothing.
  presenter.OnDialog(212).OK();  // the empty verification prompt left empty
  // An empty approval prompt falls back to its default, and the change is audited.
  presenter.OnDialog(212).Type(1087, "").OK();
  // The fourth dialog is cancelled, so its result stays at 7.
  presenter.OnDialog(212).Cancel();
  LONG result = 7;
  EXPECT_EQ(esig_->DisplayCustomEditDialog(nullptr, Self(), 34, &result), S_OK);
  EXPECT_EQ(result, 1);
  result = 7;
  EXPECT_EQ(esig_->DisplayCustomEditDialog(nullptr, Self(), 36, &result), S_OK);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Text(&E::get_VerifyPrompt, esig_.Get()), "(null)") << "nothing was put";
  EXPECT_EQ(esig_->DisplayCustomEditDialog(nullptr, Self(), 37, &result), S_OK);
  result = 7;
  EXPECT_EQ(esig_->DisplayCustomEditDialog(nullptr, Self(), 37, &result), S_FALSE);
  EXPECT_EQ(result, 7);

  Bstr list;
  ASSERT_EQ(esig_->GetAuditList(1, list.Out()), S_OK);
  EXPECT_EQ(list.View(), u"two\r\none\r\n");
  EXPECT_EQ(Text(&E::get_ApprovalPrompt, esig_.Get()),
            "Enter your user name and password to approve this action.");
  // Only the list and the approval prompt are audited, because the untouched verification prompt
  // adds no entry.
  EXPECT_EQ(login_->Messages(), (std::vector<std::string>{
                                    "The comment list of approver 1 was changed.",
                                    "The approval prompt was changed."}));
  ASSERT_EQ(presenter.dialogs().size(), 4u);
  EXPECT_EQ(presenter.dialogs()[1].title, "Verification Prompt");
  EXPECT_EQ(presenter.dialogs()[2].title, "Approval Prompt");
  EXPECT_TRUE(presenter.Problems().empty());
}

// Help through the host's framework object and its help service.
class ESigHelpTest : public ESigPropertiesTest {
 protected:
  // Detaches the host framework from the configuration and releases it. The current framework is
  // cleared before shutdown, and only then does the base teardown run.
  void TearDown() override {
    if (esig_) esig_->SetHostFramework(nullptr);
    host_framework_.Reset();
    if (framework_) {
      SetCurrentFramework(nullptr);
      framework_->Shutdown();
      framework_.reset();
    }
    ESigPropertiesTest::TearDown();
  }
  // Builds a framework with or without its help service, makes it current and hands a host
  // framework object to the configuration.
  void WithHost(bool help) {
    FrameworkConfig config;
    config.help = help;
    ASSERT_EQ(Framework::Create(config, &framework_), S_OK);
    SetCurrentFramework(framework_.get());
    ASSERT_EQ(CreateHostFramework(nullptr, IHostFramework::kIID,
                                  host_framework_.ReleaseAndGetVoidAddress()),
              S_OK);
    esig_->SetHostFramework(host_framework_.Get());
  }
  // Each help request must be a companion topic, written as the file and topic number.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& request : framework_->help()->requests()) {
      EXPECT_EQ(request.kind, HelpService::Kind::kCompanionTopic);
      shown.push_back(request.file + " " + std::to_string(request.topic));
    }
    return shown;
  }

  std::unique_ptr<Framework> framework_;
  ComPtr<IHostFramework> host_framework_;
};

TEST_F(ESigHelpTest, TheOwnPropertiesShowTheirCompanionTopics) {
  Attach();
  WithHost(true);
  // 30 and 99 still answer S_OK but add no request. That leaves eight topics for the eight own
  // ids, in the order asked.
  for (DISPID id : {0, 31, 32, 33, 34, 35, 36, 37, 30, 99}) {
    EXPECT_EQ(esig_->UpdateContextIdInfo(Self(), id), S_OK) << id;
  }
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "VEDUZar.chm 3120", "VEDUZar.chm 3104", "VEDUZar.chm 3113",
                         "VEDUZar.chm 3121", "VEDUZar.chm 3106", "VEDUZar.chm 3107",
                         "VEDUZar.chm 3114", "VEDUZar.chm 3105"}));
  // Help about the configuration itself is never forwarded to the approval groups.
  EXPECT_TRUE(ApprovalGroupDouble::help_asked.empty());
}

TEST_F(ESigHelpTest, WithoutTheHostsHelpNothingIsShown) {
  Attach();
  // Help fails both with no host and with a host that lacks the help service.
  EXPECT_EQ(esig_->UpdateContextIdInfo(Self(), 31), E_FAIL);
  WithHost(false);
  EXPECT_EQ(esig_->UpdateContextIdInfo(Self(), 31), E_FAIL);
}

TEST_F(ESigHelpTest, OtherObjectsArePassedToTheApprovalGroups) {
  Attach();
  WithHost(true);
  ComPtr<ApprovalGroupDouble> groups = ApprovalGroups();
  IDispatch* other = static_cast<IZARGatrixESigApprovalGroupProperties*>(groups.Get());
  // Help about any other object goes to the approval groups, and their answer comes back
  // unchanged.
  EXPECT_EQ(esig_->UpdateContextIdInfo(other, 39), ApprovalGroupDouble::kHelpAnswer);
  ASSERT_EQ(ApprovalGroupDouble::help_asked.size(), 1u);
  EXPECT_EQ(ApprovalGroupDouble::help_asked[0].object, other);
  EXPECT_EQ(ApprovalGroupDouble::help_asked[0].id, 39);
  // The forwarded request does not reach the framework's help service.
  EXPECT_TRUE(framework_->help()->requests().empty());
}

}  // namespace
}  // namespace settings_test
