// The Windows account picker over an account service whose places and accounts a test sets:
// which pages are offered, how a page fills, and how accounts move between the pages and the
// chosen list under the user limit.
#include "manager/nt_account_picker_dialog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "manager/nt_account_page.h"
#include "module/extension_module.h"
#include "platform/automation/bstr.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/runtime.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"

namespace manager_test {
namespace {

using PickerDlg = NTAccountPickerDlg;
// This is the account list control of each page.
constexpr UINT kList = NTAccountPage::kAccounts;

// Detach hands ownership of the new BSTR to the caller's out parameter.
HRESULT PutText(const std::string& text, BSTR* out) {
  *out = BstrFromUtf8(text).Detach();
  return S_OK;
}

// The places and accounts are the class's, as the picker makes its own service object.
class AccountsDouble : public ComObject<AccountsDouble, INTAuthentication> {
 public:
  static constexpr bool kAggregatable = false;
  // A failing value makes that place's name lookup fail, which removes its tab.
  static inline HRESULT local_result = S_OK;
  static inline HRESULT domain_result = S_OK;
  static inline std::map<std::string, std::vector<std::string>> accounts;  // by source
  static inline std::map<std::string, int> failures;  // listings of a source that fail first
  static inline std::vector<std::string> listed;       // the source of every EnumAccounts

  // SetUp calls this, so each test starts with WS01 holding two names, CORP holding three, no
  // failures and an empty log.
  static void Reset() {
    local_result = domain_result = S_OK;
    accounts = {{"WS01", {"alice", "bob"}}, {"CORP", {"alice", "carol", "dave"}}};
    failures.clear();
    listed.clear();
  }

  HRESULT GetLocalName(BSTR* name) override {
    return FAILED(local_result) ? local_result : PutText("WS01", name);
  }
  HRESULT GetDomainInfo(BSTR* domain, BSTR* server) override {
    // CORP is both the domain name and its server, so the domain tab is listed with CORP as the
    // source.
    if (FAILED(domain_result)) return domain_result;
    PutText("CORP", domain);
    return PutText("CORP", server);
  }
  // Two names a call, so that every listing takes several.
  HRESULT EnumAccounts(BSTR source, LONG* cookie, LONG* more, VARIANT* names) override {
    const std::string place = Utf8FromBstr(source);
    // Logged before the failure check, so failed attempts also appear in listed.
    listed.push_back(place);
    // operator[] gives 0 for a place with no entry. A positive count fails that many calls, and
    // the place is then listed normally.
    if (failures[place] > 0) {
      --failures[place];
      return E_FAIL;
    }
    const std::vector<std::string>& all = accounts[place];
    // The cookie is the index of the next name. For CORP's three names, the first call goes from 0
    // to 2 with more set to 1, and the second goes from 2 to 3 with more set to 0.
    const size_t first = static_cast<size_t>(*cookie);
    const size_t count = std::min<size_t>(2, all.size() - first);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count));
    for (size_t i = 0; i < count; ++i) {
      LONG index = static_cast<LONG>(i);
      // SafeArrayPutElement stores its own copy of a BSTR, so the temporary can be freed at the
      // end of the statement.
      SafeArrayPutElement(array, &index, BstrFromUtf8(all[first + i]).Get());
    }
    names->vt = VT_ARRAY | VT_BSTR;
    names->parray = array;
    *cookie = static_cast<LONG>(first + count);
    *more = first + count < all.size() ? 1 : 0;
    return S_OK;
  }
  HRESULT CheckAccount(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT ValidateUser(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT GetLastError(BSTR* text) override { return PutText("", text); }
};

class NTAccountPickerTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    AccountsDouble::Reset();
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory::Create(&AccountsDouble::CreateInstance, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    RevokeClassFactory(CLSID_NTAuthentication);
    ASSERT_EQ(RegisterClassFactory(CLSID_NTAuthentication, factory.Get()), S_OK);
  }
  void TearDown() override {
    RevokeClassFactory(CLSID_NTAuthentication);
    // Checked after every test. front() is only read when the expectation fails, that is, when
    // Problems() is non-empty.
    EXPECT_TRUE(presenter_.Problems().empty()) << presenter_.Problems().front();
  }

  static std::vector<std::string> Entries(const Dialog& dialog, UINT id) {
    std::vector<std::string> texts;
    for (int i = 0; i < dialog.GetCount(id); ++i) texts.push_back(dialog.GetItemText(id, i));
    return texts;
  }
  // The list of the page on tab `tab`, shown or not.
  static std::vector<std::string> PageEntries(const Dialog& dialog, int tab) {
    // GetPage gives null when the tab does not exist. That case reads "(no page)", so it stays
    // distinct from an empty list.
    const Dialog* page = dialog.GetPage(PickerDlg::kPages, tab);
    return page ? Entries(*page, kList) : std::vector<std::string>{"(no page)"};
  }

  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
};

using Names = std::vector<std::string>;

TEST_F(NTAccountPickerTest, AccountsMoveToTheChosenListOnceAndBackToTheirOwnPage) {
  PickerDlg dialog(nullptr);
  // The user count field shows this number plus the chosen accounts: 3, then 5 after two are
  // taken.
  dialog.SetUserCount(3);
  presenter_.OnDialog(PickerDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(Entries(d, PickerDlg::kPages), (Names{"Local Computer", "CORP"}));
        EXPECT_EQ(PageEntries(d, 0), (Names{"alice", "bob"}));
        EXPECT_EQ(PageEntries(d, 1), Names{}) << "the domain fills when it is first shown";
        EXPECT_FALSE(d.IsWindowEnabled(IDOK));
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kUserCount), "3");
      })
      .DoubleClick(kList, 0)  // alice of WS01
      .Select(PickerDlg::kPages, 1)
      .SelectMany(kList, {0, 1})  // alice and carol of CORP
      .Click(PickerDlg::kAdd)
      .Inspect([](Dialog& d) {
        // CORP's alice was not taken, because a name already chosen is not added again. The count
        // rises by two, from 3 to 5.
        EXPECT_EQ(Entries(d, PickerDlg::kChosen), (Names{"alice", "carol"}));
        EXPECT_EQ(PageEntries(d, 0), (Names{"bob"}));
        EXPECT_EQ(PageEntries(d, 1), (Names{"alice", "dave"})) << "a chosen name stays";
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kUserCount), "5");
        EXPECT_TRUE(d.IsWindowEnabled(IDOK));
      })
      .Select(PickerDlg::kPages, 0)
      .DoubleClick(PickerDlg::kChosen, 1)  // carol goes back to CORP, not to the page shown
      .Inspect([](Dialog& d) {
        EXPECT_EQ(PageEntries(d, 0), (Names{"bob"}));
        // carol returns to her own place's page, in the place's order, not to the page being
        // shown.
        EXPECT_EQ(PageEntries(d, 1), (Names{"alice", "carol", "dave"}));
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kUserCount), "4");
      })
      .Select(PickerDlg::kPages, 1)
      .SelectMany(kList, {1, 2})
      .Click(PickerDlg::kAdd)
      .SelectMany(PickerDlg::kChosen, {0})
      .Click(PickerDlg::kRemove)
      .Inspect([](Dialog& d) {
        // Removing the chosen alice puts her back on WS01's page, and the count drops from 6 to 5.
        EXPECT_EQ(PageEntries(d, 0), (Names{"alice", "bob"}));
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kUserCount), "5");
      })
      .OK();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.names(), (Names{"carol", "dave"}));
  EXPECT_EQ(dialog.authorities(), (Names{"CORP", "CORP"}));
  // Each place was listed once however often its tab was shown.
  EXPECT_EQ(AccountsDouble::listed, (Names{"WS01", "CORP", "CORP"}));
}

TEST_F(NTAccountPickerTest, AnAddThatWouldPassTheUserLimitAddsNone) {
  AccountsDouble::accounts["WS01"] = {"a1", "a2", "a3", "a4", "a5"};
  PickerDlg dialog(nullptr);
  dialog.SetUserCount(1019);  // 1020 users with the built-in administrator
  // Five more would make 1024, above the 1023 limit, so none of the five is added. Four make
  // exactly 1023 and are taken.
  presenter_.OnDialog(PickerDlg::kTemplateId)
      .SelectMany(kList, {0, 1, 2, 3, 4})
      .Click(PickerDlg::kAdd)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetCount(PickerDlg::kChosen), 0);
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kUserCount), "1019");
        EXPECT_FALSE(d.IsWindowEnabled(IDOK));
      })
      .SelectMany(kList, {0, 1, 2, 3})
      .Click(PickerDlg::kAdd)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(Entries(d, PickerDlg::kChosen), (Names{"a1", "a2", "a3", "a4"}));
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kUserCount), "1023");
      })
      .OK();
  // A single warning box is shown during this run, and this answers it.
  presenter_.AnswerBox(IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  const ShownBox& box = presenter_.boxes()[0];
  EXPECT_EQ(box.text,
            "No more users can be added. The largest number of users besides the built-in "
            "administrator is 1023");
  EXPECT_EQ(box.caption, "Users");
  EXPECT_EQ(box.type, MB_OK | MB_ICONWARNING);
  EXPECT_EQ(dialog.names().size(), 4u);
}

TEST_F(NTAccountPickerTest, NamesAUserNameCannotHoldAreLeftOutWithANotice) {
  AccountsDouble::accounts["CORP"] = {"jo-anna", "bob", "ann.b", "x y", "Mia_2", "zoë"};
  PickerDlg dialog(nullptr);
  presenter_.OnDialog(PickerDlg::kTemplateId)
      .Inspect([](Dialog& d) { EXPECT_FALSE(d.IsWindowVisible(PickerDlg::kSkippedNotice)); })
      .Select(PickerDlg::kPages, 1)
      .Inspect([](Dialog& d) {
        // Of the six names, only bob and Mia_2 are listed; the others are skipped. The notice
        // shows only while this page is shown.
        EXPECT_EQ(PageEntries(d, 1), (Names{"bob", "Mia_2"}));
        EXPECT_TRUE(d.IsWindowVisible(PickerDlg::kSkippedNotice));
      })
      .Select(PickerDlg::kPages, 0)
      .Inspect([](Dialog& d) { EXPECT_FALSE(d.IsWindowVisible(PickerDlg::kSkippedNotice)); })
      .Cancel();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(NTAccountPickerTest, AFailedListingSaysSoAndIsTriedAgainWhenShownAgain) {
  AccountsDouble::failures["CORP"] = 1;
  PickerDlg dialog(nullptr);
  presenter_.OnDialog(PickerDlg::kTemplateId)
      .Select(PickerDlg::kPages, 1)
      .Inspect([](Dialog& d) {
        // The failed listing shows the status text and hides the page's list.
        EXPECT_TRUE(d.IsWindowVisible(PickerDlg::kStatus));
        EXPECT_EQ(d.GetDlgItemText(PickerDlg::kStatus), "The accounts could not be listed.");
        EXPECT_FALSE(d.GetPage(PickerDlg::kPages, 1)->IsWindowVisible(kList));
      })
      .Select(PickerDlg::kPages, 0)
      .Inspect([](Dialog& d) { EXPECT_FALSE(d.IsWindowVisible(PickerDlg::kStatus)); })
      .Select(PickerDlg::kPages, 1)
      .Inspect([](Dialog& d) {
        // The one scripted failure is spent, so showing the tab again lists all three names.
        EXPECT_FALSE(d.IsWindowVisible(PickerDlg::kStatus));
        EXPECT_EQ(PageEntries(d, 1), (Names{"alice", "carol", "dave"}));
      })
      .Cancel();
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(NTAccountPickerTest, APlaceWhoseNameIsNotKnownHasNoTab) {
  const struct {
    HRESULT local, domain;
    Names tabs;
    Names shown;  // the list of the first tab
  } cases[] = {
      {S_OK, HRESULT_FROM_WIN32(1355), {"Local Computer"}, {"alice", "bob"}},
      {E_FAIL, S_OK, {"CORP"}, {"alice", "carol", "dave"}},
      {E_FAIL, E_FAIL, {}, {"(no page)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabs.size());
    AccountsDouble::local_result = c.local;
    AccountsDouble::domain_result = c.domain;
    PickerDlg dialog(nullptr);
    presenter_.OnDialog(PickerDlg::kTemplateId)
        .Inspect([&](Dialog& d) {
          EXPECT_EQ(Entries(d, PickerDlg::kPages), c.tabs);
          EXPECT_EQ(PageEntries(d, 0), c.shown);
        })
        .Cancel();
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
}

TEST_F(NTAccountPickerTest, WithoutTheAccountServiceThePickerEndsWithThree) {
  RevokeClassFactory(CLSID_NTAuthentication);
  std::vector<PickedNtAccount> chosen = {{u"stale", u"X"}};
  // The account list handed in is emptied, one box is shown, and the picker itself never runs.
  EXPECT_EQ(ShowNtAccountPicker(5, &chosen), PickerDlg::kNoAccountService);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(presenter_.dialogs().empty()) << "the picker is never shown";
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text,
            "The Windows account service is not available, so Windows accounts cannot be "
            "listed.");
  EXPECT_EQ(presenter_.boxes()[0].caption, "Windows Accounts");
}

}  // namespace
}  // namespace manager_test
