// The settings in the host's inspector: names and help, read-only and hidden rows, the two
// drop-down lists, and the guard before the security provider changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hostapi/dispatch_container.h"
#include "hostapi/help.h"
#include "hostapi/per_property_browsing.h"
#include "hostapi/property_hooks.h"
#include "manager/nt_account_dialog.h"
#include "module/resource_strings.h"
#include "platform/com/task_memory.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/framework_sink_double.h"
#include "tests/support/settings_stream_bytes.h"
#include "tests/support/user_record_stub.h"

namespace settings_test {
namespace {

// Records every companion-topic request but fails each one, to show that UpdateContextIdInfo still
// reports success when showing help fails.
class HelpRecorder : public ComObject<HelpRecorder, IZARHelp> {
 public:
  std::vector<std::pair<std::u16string, LONG>> topics;
  HRESULT ShowTopic(BSTR, LONG, LONG) override { return E_NOTIMPL; }
  HRESULT ShowCompanionTopic(BSTR file, LONG topic) override {
    // A null file name is recorded as empty.
    topics.emplace_back(file ? file : u"", topic);
    return E_FAIL;  // the settings' answers must not depend on it
  }
};

// The built-in administrator's record as the guard reads and writes it.
class AdminRecord : public UserRecordStub<AdminRecord> {
 public:
  Bstr login, authority;
  int puts = 0;
  // A null field reads back as a null BSTR, which is how an Administrator without a mapping shows.
  HRESULT get_SecureLoginName(BSTR* value) override { return Copy(login, value); }
  HRESULT get_SecureAuthority(BSTR* value) override { return Copy(authority, value); }
  // Every put counts, so a test can tell whether the guard wrote the mapping; storing an account
  // takes two puts.
  HRESULT put_SecureLoginName(BSTR value) override {
    ++puts;
    login = Bstr(value);
    return S_OK;
  }
  HRESULT put_SecureAuthority(BSTR value) override {
    ++puts;
    authority = Bstr(value);
    return S_OK;
  }
  // Joins authority and login with a backslash. With both fields null, the result is the single
  // character "\".
  std::string Account() const {
    return Utf8FromBstr(authority.Get()) + "\\" + Utf8FromBstr(login.Get());
  }

 private:
  static HRESULT Copy(const Bstr& held, BSTR* out) {
    *out = held.IsNull() ? nullptr : SysAllocString(held.Get());
    return S_OK;
  }
};

// The arguments the guard passed to the NT account dialog on one call.
struct DialogCall {
  std::u16string user, authority, login;
  HWND owner;
};

class SettingsInspectorTest : public SettingsTest {
 protected:
  // Registers the admin record under "Administrator" and swaps the account dialog for a lambda.
  // The lambda records each call, writes chosen_ and returns dialog_answer_, so each test can set
  // both before acting.
  void SetUp() override {
    SettingsTest::SetUp();
    ASSERT_EQ(AdminRecord::CreateObject(&admin_), S_OK);
    manager_->records[u"Administrator"] = static_cast<IZARACUserObj*>(admin_.Get());
    SetNtAccountDialogForTesting([this](std::u16string_view user, std::u16string_view authority,
                                        std::u16string_view login, HWND owner,
                                        NtAccountChoice* choice) {
      dialog_calls_.push_back({std::u16string(user), std::u16string(authority),
                               std::u16string(login), owner});
      *choice = chosen_;
      return dialog_answer_;
    });
  }
  void TearDown() override {
    // An empty function is installed before the fixture's state is released, so nothing later
    // reaches the lambda and its captured this.
    SetNtAccountDialogForTesting({});
    admin_.Reset();
    SettingsTest::TearDown();
  }

  template <typename I>
  ComPtr<I> As() {
    ComPtr<I> object;
    EXPECT_EQ(ComQuery(settings_.Get(), &object), S_OK);
    return object;
  }
  // The provider, e-signature status and the rest as a data set holding them loads them.
  void Load(LONG provider, LONG esig_status = 0) {
    SettingsStreamFields f;
    f.provider = provider;
    f.esig_status = esig_status;
    ASSERT_EQ(LoadBytes(settings_.Get(), SettingsStreamBytes(f)), S_OK);
  }
  // Asks the change hook about property 16 with a copy of the proposed value, as the inspector
  // would before a put.
  HRESULT Guard(const VARIANT& value) {
    Variant proposed;
    VariantCopy(proposed.Get(), &value);
    return As<IZARPropertyChangeHook>()->BeforePropertyChange(nullptr, 16, proposed.Get(),
                                                              nullptr, 0);
  }
  HRESULT GuardI4(LONG provider) {
    Variant value;
    value->vt = VT_I4;
    value->lVal = provider;
    return Guard(*value.Get());
  }

  ComPtr<AdminRecord> admin_;
  std::vector<DialogCall> dialog_calls_;
  // Unless a case overrides them, the dialog chooses PLANT\Admin and answers OK.
  NtAccountChoice chosen_{u"Admin", u"PLANT"};
  int dialog_answer_ = IDOK;
};

// Every property from 16 to 26 has a resource name and a help topic in VEDUZar.chm; 15 and 27,
// just outside, have neither.
TEST_F(SettingsInspectorTest, EachOwnPropertyHasItsNameAndTopic) {
  Start();
  ComPtr<HelpRecorder> help;
  ASSERT_EQ(HelpRecorder::CreateObject(&help), S_OK);
  ComPtr<TestFrameworkSink> sink;
  ASSERT_EQ(TestFrameworkSink::CreateObject(&sink), S_OK);
  sink->help = static_cast<IZARHelp*>(help.Get());
  ASSERT_EQ(settings_->Initialize(static_cast<IZARGatrix*>(manager_.Get()), nullptr,
                                  static_cast<IGdxConnect*>(login_.Get()), sink.Get()),
            S_OK);
  struct Case {
    DISPID id;
    int name_id;  // 0: no name of its own
    LONG topic;
  } cases[] = {
      {15, 0, 0},
      {16, IDS_SETTINGS_PROP_SECURITY_PROVIDER, 3101},
      {17, IDS_SETTINGS_PROP_AUTO_LOGIN, 3102},
      {18, IDS_SETTINGS_PROP_CLEAR_PREVIOUS_USER, 3103},
      {19, IDS_SETTINGS_PROP_CHECKIN_COMMENT, 3108},
      {20, IDS_SETTINGS_PROP_CHECKOUT_COMMENT, 3109},
      {21, IDS_SETTINGS_PROP_PLANT_AREAS, 3110},
      {22, IDS_SETTINGS_PROP_AUTO_LOCK_OUT, 3111},
      {23, IDS_SETTINGS_PROP_MIN_PASSWORD_LENGTH, 3112},
      {24, IDS_SETTINGS_PROP_ESIG_STATUS, 3115},
      {25, IDS_ESIG_PROP_OBJECT, 3120},
      {26, IDS_SETTINGS_PROP_WARNING_PERIOD, 3122},
      {27, 0, 0},
  };
  auto custom = As<IZARPropertyInspectorCustomEdit>();
  auto notify = As<IZARDispatchNotify>();
  auto self = As<IDispatch>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Bstr name;
    LONG result = -1;
    // The result is 1 only when the property has a name of its own; otherwise the name is empty
    // and the result is 0.
    ASSERT_EQ(custom->GetCustomPropertyName(self.Get(), c.id, name.Out(), &result), S_OK);
    EXPECT_EQ(result, c.name_id != 0 ? 1 : 0);
    EXPECT_EQ(Utf8FromBstr(name.Get()), c.name_id != 0 ? T(c.name_id) : "");
    help->topics.clear();
    // S_OK is expected even though the recorder failed the help call.
    EXPECT_EQ(notify->UpdateContextIdInfo(self.Get(), c.id), S_OK);
    if (c.topic == 0) {
      EXPECT_TRUE(help->topics.empty());
    } else {
      ASSERT_EQ(help->topics.size(), 1u);
      EXPECT_EQ(help->topics[0], std::make_pair(std::u16string(u"VEDUZar.chm"), c.topic));
    }
  }
}

// Without a help sink, the settings object still answers S_OK for its own id. For an object the
// e-signature object does not know either, the call comes back failed.
TEST_F(SettingsInspectorTest, WithoutHelpTheOwnObjectStillAnswersAndOthersGoToTheESigObject) {
  Start();
  auto notify = As<IZARDispatchNotify>();
  EXPECT_EQ(notify->UpdateContextIdInfo(As<IDispatch>().Get(), 16), S_OK);
  // An object the e-signature object does not know either: its own answer comes back.
  ComPtr<AdminRecord> stranger;
  ASSERT_EQ(AdminRecord::CreateObject(&stranger), S_OK);
  EXPECT_TRUE(FAILED(notify->UpdateContextIdInfo(stranger.Get(), 31)));
}

// Each case rebuilds the object under a new user, login state or OS. The provider row is writable
// only for an administrator, matched without regard to case, with login state 2 on Windows NT.
// Auto-login is locked for other users and on the own list. The warning period is locked only on
// the own list. Rows 18 and 25 are never locked, and the provider row is hidden off NT.
TEST_F(SettingsInspectorTest, ReadOnlyRowsFollowTheLoginAndTheProvider) {
  struct Case {
    const char* name;
    std::function<void(FakeManager*)> arrange;
    LONG provider;
    bool provider_locked, auto_login_locked, warning_locked;
    LONG login_state = 2;
    bool nt = true;
  } cases[] = {
      {"Administrator, Windows", [](FakeManager*) {}, 1, false, false, false},
      {"ADMINISTRATOR, own list", [](FakeManager* m) { m->user = u"ADMINISTRATOR"; }, 0, false,
       true, true},
      {"another user", [](FakeManager* m) { m->user = u"Bob"; }, 1, true, true, false},
      {"_Administrator", [](FakeManager* m) { m->user = u"_Administrator"; }, 1, true, true,
       false},
      {"null current user", [](FakeManager* m) { m->user.reset(); }, 1, true, true, false},
      {"login state 3", [](FakeManager*) {}, 1, true, false, false, 3},
      {"off Windows NT", [](FakeManager*) {}, 1, true, false, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are reset so that Start builds a fresh settings object with this case's user, state and
    // OS.
    settings_.Reset();
    login_.Reset();
    manager_->user = u"Administrator";
    c.arrange(manager_.Get());
    SetOsVersionForTesting(true, c.nt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS);
    Start({.login_state = c.login_state});
    Load(c.provider);
    auto read_only = As<IZARPropertyReadOnly>();
    const std::pair<DISPID, bool> rows[] = {{16, c.provider_locked},
                                            {17, c.auto_login_locked},
                                            {26, c.warning_locked},
                                            {18, false},
                                            {25, false}};
    for (auto [id, locked] : rows) {
      VARIANT_BOOL answer = 7;
      EXPECT_EQ(read_only->IsPropertyReadOnly(nullptr, id, &answer), S_OK);
      EXPECT_EQ(answer, locked ? VARIANT_TRUE : 0) << id;
    }
    LONG hidden = -1;
    EXPECT_EQ(As<IZARPropertyVisibility>()->IsPropertyHidden(nullptr, 16, &hidden), S_OK);
    EXPECT_EQ(hidden, c.nt ? 0 : 1);
  }
}

// Of rows 24 to 26, only 25 is hidden, and only while the status is 0.
TEST_F(SettingsInspectorTest, TheSignatureRowsAreHiddenWhileSignaturesAreOff) {
  for (LONG status : {0, 1, 2}) {
    settings_.Reset();
    login_.Reset();
    Start();
    Load(1, status);
    auto visibility = As<IZARPropertyVisibility>();
    for (DISPID id : {24, 25, 26}) {
      LONG hidden = -1;
      EXPECT_EQ(visibility->IsPropertyHidden(nullptr, id, &hidden), S_OK);
      EXPECT_EQ(hidden, id == 25 && status == 0 ? 1 : 0) << status << " " << id;
    }
  }
}

// The provider lists two entries, with cookies 0 and 1. The status lists three, in the order
// dialog, off, external. Each string and both arrays are task memory that the caller frees.
TEST_F(SettingsInspectorTest, TheProviderAndTheStatusOfferTheirValues) {
  Start();
  auto browsing = As<IPerPropertyBrowsing>();
  struct Case {
    DISPID id;
    std::vector<std::pair<std::string, DWORD>> entries;
  } cases[] = {
      {16, {{"Access Control Users", 0}, {"Windows Authentication", 1}}},
      {24, {{T(IDS_ESIG_STATUS_DIALOG), 1}, {T(IDS_ESIG_STATUS_OFF), 0},
            {T(IDS_ESIG_STATUS_EXTERNAL), 2}}},
  };
  for (const Case& c : cases) {
    CALPOLESTR strings{};
    CADWORD cookies{};
    ASSERT_EQ(browsing->GetPredefinedStrings(c.id, &strings, &cookies), S_OK);
    std::vector<std::pair<std::string, DWORD>> entries;
    for (ULONG i = 0; i < strings.cElems; ++i) {
      entries.emplace_back(Utf16ToUtf8(strings.pElems[i]), cookies.pElems[i]);
      CoTaskMemFree(strings.pElems[i]);
    }
    EXPECT_EQ(cookies.cElems, strings.cElems);
    CoTaskMemFree(strings.pElems);
    CoTaskMemFree(cookies.pElems);
    EXPECT_EQ(entries, c.entries) << c.id;
    // Any allocation failing leaves nothing behind and nothing handed out.
    for (unsigned nth = 1; nth <= 4; ++nth) {
      FailNthTaskAllocation(nth);
      EXPECT_EQ(browsing->GetPredefinedStrings(c.id, &strings, &cookies), E_OUTOFMEMORY);
      EXPECT_EQ(strings.pElems, nullptr);
      EXPECT_EQ(cookies.pElems, nullptr);
    }
    // 0 turns the failure injection off before the next case.
    FailNthTaskAllocation(0);
  }
  CALPOLESTR strings{};
  CADWORD cookies{};
  EXPECT_EQ(browsing->GetPredefinedStrings(23, &strings, &cookies), E_NOTIMPL);
  Bstr text;
  EXPECT_EQ(browsing->GetDisplayString(16, text.Out()), E_NOTIMPL);
  Variant value;
  EXPECT_EQ(browsing->GetPredefinedValue(16, 1, value.Get()), E_NOTIMPL);
  auto hook = As<IZARPropertyChangeHook>();
  EXPECT_EQ(hook->AfterPropertyChange(nullptr, 16), S_OK);
  LONG options = -1;
  // The code returned is passed straight through, and options is left unwritten.
  EXPECT_EQ(hook->QueryChangeOptions(nullptr, 16, &options), static_cast<HRESULT>(99999));
  EXPECT_EQ(options, -1);
}

// Once the provider is 1, a put of 0 asks a Yes/No warning: No refuses with E_FAIL and Yes lets it
// through. The account dialog is not involved, and other properties pass without a box.
TEST_F(SettingsInspectorTest, BackToTheOwnListAsksInTheMainWindowsWarningBox) {
  Start();
  Load(1);
  presenter_.AnswerBox(IDNO).AnswerBox(IDYES);
  EXPECT_EQ(GuardI4(0), E_FAIL);
  EXPECT_EQ(GuardI4(0), S_OK);
  ASSERT_EQ(presenter_.boxes().size(), 2u);
  const ShownBox& box = presenter_.boxes()[0];
  EXPECT_EQ(box.text, T(IDS_CONFIRM_OWN_USER_LIST));
  EXPECT_EQ(box.caption, T(IDS_SECURITY_PROVIDER_CAPTION));
  EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  EXPECT_TRUE(dialog_calls_.empty());
  // Only the provider is guarded.
  Variant zero;
  zero->vt = VT_I4;
  EXPECT_EQ(As<IZARPropertyChangeHook>()->BeforePropertyChange(nullptr, 17, zero.Get(), nullptr,
                                                                0),
            S_OK);
  EXPECT_EQ(presenter_.boxes().size(), 2u);
}

// The proposed value is converted to a number before it is judged. A short 0 asks the own-list
// question, and the text "1" goes to the account dialog, whose cancel refuses. Text with no number
// is a type mismatch, with no box and no dialog.
TEST_F(SettingsInspectorTest, OtherTypesAreJudgedAsTheNumberThePutReceives) {
  Start();
  Variant short_zero;
  short_zero->vt = VT_I2;
  short_zero->iVal = 0;
  presenter_.AnswerBox(IDNO);
  EXPECT_EQ(Guard(*short_zero.Get()), E_FAIL);
  EXPECT_EQ(presenter_.boxes().size(), 1u);

  Variant text_one;
  text_one->vt = VT_BSTR;
  text_one->bstrVal = SysAllocString(u"1");
  dialog_answer_ = IDCANCEL;
  EXPECT_EQ(Guard(*text_one.Get()), E_FAIL);
  EXPECT_EQ(dialog_calls_.size(), 1u);

  Variant word;
  word->vt = VT_BSTR;
  word->bstrVal = SysAllocString(u"Windows");
  EXPECT_EQ(Guard(*word.Get()), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(dialog_calls_.size(), 1u);
}

// Switching to Windows always opens the dialog with empty authority and login, and with no owner.
// The same account in another case keeps the mapping without asking the manager. An account the
// manager does not know is stored. An account the manager knows keeps the old mapping when there
// is one, and refuses when there is none.
TEST_F(SettingsInspectorTest, TheAdministratorsAccountIsChosenBeforeWindowsTakesOver) {
  struct Case {
    const char* name;
    const char16_t* old_login;  // null: not mapped
    NtAccountChoice chosen;
    int dialog_answer;
    HRESULT remote_result;
    HRESULT expected;
    std::string account_after;
    int box_id;  // 0: no box
    bool asked_manager;
  } cases[] = {
      {"cancel keeps the mapping", u"old", {u"Admin", u"PLANT"}, IDCANCEL, S_FALSE, E_FAIL,
       "PLANT\\old", 0, false},
      {"the same account in other case", u"old", {u"OLD", u"plant"}, IDOK, S_FALSE, S_OK,
       "PLANT\\old", 0, false},
      {"a free account is stored", u"old", {u"Admin", u"CORP"}, IDOK, S_FALSE, S_OK,
       "CORP\\Admin", 0, true},
      {"another user's, the old mapping kept", u"old", {u"bob", u"PLANT"}, IDOK, S_OK, S_OK,
       "PLANT\\old", IDS_WINDOWS_ACCOUNT_TAKEN, true},
      {"another user's and nothing kept", nullptr, {u"bob", u"PLANT"}, IDOK, S_OK, E_FAIL,
       "\\", IDS_ADMIN_ACCOUNT_OF_ANOTHER_USER, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.Reset();
    login_.Reset();
    Start();
    // Without an old login, both fields stay null and the record counts as unmapped.
    admin_->login = c.old_login ? Bstr(c.old_login) : Bstr();
    admin_->authority = c.old_login ? Bstr(u"PLANT") : Bstr();
    admin_->puts = 0;
    chosen_ = c.chosen;
    dialog_answer_ = c.dialog_answer;
    dialog_calls_.clear();
    manager_->remote_user_result = c.remote_result;
    manager_->remote_lookups.clear();
    const size_t boxes_before = presenter_.boxes().size();

    EXPECT_EQ(GuardI4(1), c.expected);
    ASSERT_EQ(dialog_calls_.size(), 1u);
    EXPECT_EQ(dialog_calls_[0].user, u"Administrator");
    EXPECT_EQ(dialog_calls_[0].authority, u"");
    EXPECT_EQ(dialog_calls_[0].login, u"");
    EXPECT_EQ(dialog_calls_[0].owner, nullptr);
    EXPECT_EQ(admin_->Account(), c.account_after);
    // Only a stored account writes anything: its login and its authority, one put each.
    EXPECT_EQ(admin_->puts, c.account_after == "CORP\\Admin" ? 2 : 0);
    EXPECT_EQ(manager_->remote_lookups.size(), c.asked_manager ? 1u : 0u);
    if (c.asked_manager) {
      // The manager is asked about the chosen account in the form authority\login.
      EXPECT_EQ(manager_->remote_lookups[0],
                c.chosen.authority + u"\\" + c.chosen.login_name);
    }
    ASSERT_EQ(presenter_.boxes().size(), boxes_before + (c.box_id != 0 ? 1 : 0));
    if (c.box_id != 0) {
      const ShownBox& box = presenter_.boxes().back();
      EXPECT_EQ(box.owner, nullptr);
      EXPECT_EQ(box.caption, T(IDS_WINDOWS_ACCOUNT_CAPTION));
      EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
      if (c.box_id == IDS_WINDOWS_ACCOUNT_TAKEN) {
        EXPECT_NE(box.text.find("\"old\""), std::string::npos) << box.text;
      } else {
        EXPECT_EQ(box.text, T(c.box_id));
      }
    }
  }
}

// Without an Administrator record, the switch is refused before the dialog is shown.
TEST_F(SettingsInspectorTest, WithoutTheAdministratorsRecordWindowsIsRefused) {
  Start();
  manager_->records.clear();
  EXPECT_EQ(GuardI4(1), E_FAIL);
  EXPECT_TRUE(dialog_calls_.empty());
}

}  // namespace
}  // namespace settings_test
