/*
 * Exercises the NT authentication class that the host registers, backed by an accounts file in a
 * temporary home. SetUp points the service configuration at that file with a low iteration count
 * and a page size of two. It then registers the host classes, adds four accounts in two domains
 * and creates the service; TearDown releases the service, revokes the classes, clears the
 * configuration and deletes the folder. The configured clock reads the fixture's now_, so a test
 * moves a password's age by changing that field. Further tests cover refused changes, write
 * failures, equal work for unknown accounts, the file's permissions and the parser's refusal of
 * damaged files.
 */
#include "host/account_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "host/framework_classes.h"
#include "hostapi/nt_authentication.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "tests/host/file_bytes.h"

namespace {

// Win32 codes the service reports.
constexpr LONG kInvalidPassword = 86;
constexpr LONG kPasswordRestriction = 1325;

class AccountServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable buffer;
    // the folder it creates belongs to this test alone.
    char pattern[] = "/tmp/gatrix-accounts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    path_ = AccountsFilePath(home_);
    AccountServiceConfig config;
    config.accounts_path = path_;
    config.local_name = "WS01";
    config.iterations = 1000;  // fast; the strength of the count is not what is tested
    // Two names per page, so the three CORP accounts take exactly two EnumAccounts calls.
    config.page_size = 2;
    // The lambda captures this, so the service sees every later change to now_ as the current
    // time; TearDown clears the configuration before the fixture goes away.
    config.now = [this] { return now_; };
    SetAccountServiceConfig(config);
    // Creating the class depends on the configuration set above, as
    // ServiceIsAbsentWithoutAnAccountsFile shows.
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    // Each account is stamped with now_ as the time of its last change, the baseline from which
    // GetAccountPasswordInfo measures age; the one-letter password added below shows AddAccount
    // applies no length rule.
    ASSERT_EQ(AddAccount(path_, "CORP", "alice", u"Secret1!", 1000, now_), S_OK);
    ASSERT_EQ(AddAccount(path_, "CORP", "bob", u"Hunter2?", 1000, now_), S_OK);
    ASSERT_EQ(AddAccount(path_, "CORP", "carol", u"x", 1000, now_), S_OK);
    ASSERT_EQ(AddAccount(path_, "LAB", "dave", u"pw", 1000, now_), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_NTAuthentication, nullptr, CLSCTX_INPROC_SERVER,
                               IidOf<INTAuthentication2>(), service_.ReleaseAndGetVoidAddress()),
              S_OK);
  }
  // SetUp in reverse: the service object is released before its classes and configuration are
  // removed.
  void TearDown() override {
    service_ = nullptr;
    RevokeHostClasses();
    SetAccountServiceConfig({});
    // The single quotes hold the path for the shell; the mkdtemp pattern contains no quote.
    std::system(("rm -rf '" + home_ + "'").c_str());
  }

  // S_OK means the password matched in that domain; the temporary Bstrs live until the call
  // returns.
  HRESULT Validate(const char* user, const char16_t* password, const char* domain) {
    return service_->ValidateUser(BstrFromUtf8(user).Get(), Bstr(password).Get(),
                                  BstrFromUtf8(domain).Get());
  }
  // Always changes the password of CORP\alice; code receives the Win32 code the service reports,
  // and the message text is dropped.
  HRESULT Change(const char16_t* old_password, const char16_t* new_password, LONG* code) {
    Bstr text;
    return service_->ChangePassword(Bstr(u"CORP").Get(), Bstr(u"alice").Get(),
                                    Bstr(old_password).Get(), Bstr(new_password).Get(),
                                    text.Out(), code);
  }

  std::string home_;
  std::string path_;
  // The current time in seconds as the service sees it; a password's age is a difference of this
  // value, as 600 after now_ += 600 shows.
  int64_t now_ = 1'700'000'000;
  ComPtr<INTAuthentication2> service_;
};

TEST_F(AccountServiceTest, ChecksPasswordsPerDomain) {
  struct Case {
    const char* user;
    const char16_t* password;
    const char* domain;
    bool valid;
  } cases[] = {
      {"alice", u"Secret1!", "CORP", true},
      {"ALICE", u"Secret1!", "corp", true},    // names ignore case
      {"alice", u"secret1!", "CORP", false},   // passwords do not
      {"alice", u"Secret1", "CORP", false},
      {"alice", u"", "CORP", false},
      {"dave", u"pw", "CORP", false},          // another domain's account
      {"dave", u"pw", "LAB", true},
      {"nobody", u"pw", "LAB", false},
  };
  // Only S_OK counts as valid; any failure counts as invalid.
  for (const Case& c : cases) {
    EXPECT_EQ(Validate(c.user, c.password, c.domain) == S_OK, c.valid)
        << c.user << "@" << c.domain;
  }
  // The last case failed, and GetLastError then gives a non-empty text.
  Bstr error;
  ASSERT_EQ(service_->GetLastError(error.Out()), S_OK);
  EXPECT_FALSE(error.View().empty());
  // CheckAccount looks only in the domain given: dave exists in LAB, alice only in CORP.
  EXPECT_EQ(service_->CheckAccount(Bstr(u"LAB").Get(), Bstr(u"dave").Get()), S_OK);
  EXPECT_NE(service_->CheckAccount(Bstr(u"LAB").Get(), Bstr(u"alice").Get()), S_OK);
}

TEST_F(AccountServiceTest, EnumeratesAccountsInPages) {
  Bstr domain;
  Bstr server;
  ASSERT_EQ(service_->GetDomainInfo(domain.Out(), server.Out()), S_OK);
  EXPECT_EQ(domain.View(), u"CORP");
  EXPECT_EQ(server.View(), u"CORP");  // the domain is its own server

  std::vector<std::string> names;
  // cookie starts at zero and each call advances it; more stays nonzero while names remain, and
  // the limit of ten calls ends the loop if it never clears.
  LONG cookie = 0;
  LONG more = 1;
  int calls = 0;
  while (more != 0 && calls < 10) {
    Variant page;
    ASSERT_EQ(service_->EnumAccounts(server.Get(), &cookie, &more, page.Get()), S_OK);
    ++calls;
    ASSERT_EQ(page.Get()->vt, VT_ARRAY | VT_BSTR);
    // upper starts at -1, so a page with no elements adds nothing.
    LONG upper = -1;
    SafeArrayGetUBound(page.Get()->parray, 1, &upper);
    for (LONG i = 0; i <= upper; ++i) {
      BSTR name = nullptr;
      // SafeArrayGetElement hands back a copy of the BSTR, which the caller frees.
      SafeArrayGetElement(page.Get()->parray, &i, &name);
      names.push_back(Utf8FromBstr(name));
      SysFreeString(name);
    }
  }
  // Three CORP accounts at two per page: the first call gives two names with more set, the second
  // gives one with more cleared. The LAB account never appears.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(names, (std::vector<std::string>{"alice", "bob", "carol"}));
  Variant none;
  cookie = 0;
  // A server name other than the domain's is refused.
  EXPECT_NE(service_->EnumAccounts(Bstr(u"ELSEWHERE").Get(), &cookie, &more, none.Get()), S_OK);
}

TEST_F(AccountServiceTest, DomainServerListsTheDomainWhenTheComputerIsNamedLikeAnother) {
  AccountServiceConfig config = GetAccountServiceConfig();
  // The computer takes the name of an existing domain while LAB is the default, and the service
  // then reports LAB as both domain and server.
  config.local_name = "CORP";
  config.default_domain = "LAB";
  SetAccountServiceConfig(config);
  ComPtr<INTAuthentication> service;
  ASSERT_EQ(CoCreateInstance(CLSID_NTAuthentication, nullptr, CLSCTX_INPROC_SERVER,
                             IidOf<INTAuthentication>(), service.ReleaseAndGetVoidAddress()),
            S_OK);
  Bstr domain;
  Bstr server;
  ASSERT_EQ(service->GetDomainInfo(domain.Out(), server.Out()), S_OK);
  EXPECT_EQ(domain.View(), u"LAB");
  EXPECT_EQ(server.View(), u"LAB");
  LONG cookie = 0;
  LONG more = 0;
  Variant page;
  ASSERT_EQ(service->EnumAccounts(server.Get(), &cookie, &more, page.Get()), S_OK);
  LONG upper = -1;
  SafeArrayGetUBound(page.Get()->parray, 1, &upper);
  // An upper bound of 0 means exactly one name, the single LAB account.
  ASSERT_EQ(upper, 0);
  LONG first = 0;
  BSTR name = nullptr;
  SafeArrayGetElement(page.Get()->parray, &first, &name);
  EXPECT_EQ(Utf8FromBstr(name), "dave");
  SysFreeString(name);
}

TEST_F(AccountServiceTest, ChangesPasswordsAndRefusesWrongOrTooSoon) {
  // A minimum age of 3600 seconds for CORP, which the policy then reports back.
  ASSERT_EQ(SetDomainMinimumPasswordAge(path_, "CORP", 3600), S_OK);
  LONG min_length = -1, max_age = -1, min_age = -1, history = -1;
  ASSERT_EQ(service_->GetDomainPasswordPolicy(Bstr(u"CORP").Get(), &min_length, &max_age,
                                              &min_age, &history),
            S_OK);
  EXPECT_EQ(min_age, 3600);

  LONG code = 0;
  // 600 seconds after AddAccount stamped the password, under the 3600 minimum, so even the correct
  // old password is refused with the restriction code.
  now_ += 600;  // ten minutes after the last change
  LONG never = 0, age = 0;
  DATE changed = 0;
  ASSERT_EQ(service_->GetAccountPasswordInfo(Bstr(u"alice").Get(), Bstr(u"CORP").Get(), &never,
                                             &changed, &age),
            S_OK);
  EXPECT_EQ(age, 600);
  EXPECT_NE(Change(u"Secret1!", u"Next2#", &code), S_OK);
  EXPECT_EQ(code, kPasswordRestriction);

  // 4200 seconds since the stamp, past the minimum: a wrong old password now gets the
  // invalid-password code.
  now_ += 3600;
  EXPECT_NE(Change(u"wrong", u"Next2#", &code), S_OK);
  EXPECT_EQ(code, kInvalidPassword);
  ASSERT_EQ(Change(u"Secret1!", u"Next2#", &code), S_OK);
  EXPECT_EQ(code, 0);
  EXPECT_NE(Validate("alice", u"Secret1!", "CORP"), S_OK);
  EXPECT_EQ(Validate("alice", u"Next2#", "CORP"), S_OK);
  EXPECT_EQ(Validate("bob", u"Hunter2?", "CORP"), S_OK);  // the others keep theirs

  // The change starts the minimum age again.
  ASSERT_EQ(service_->GetAccountPasswordInfo(Bstr(u"alice").Get(), Bstr(u"CORP").Get(), &never,
                                             &changed, &age),
            S_OK);
  // The successful change restamped the password with now_, so its age is 0 and a second change at
  // once is again too soon.
  EXPECT_EQ(age, 0);
  EXPECT_NE(Change(u"Next2#", u"Third3$", &code), S_OK);
  EXPECT_EQ(code, kPasswordRestriction);
}

// A file that cannot be written is reported as such, never as a wrong password. A directory in
// place of the temporary file stops the write whoever runs the test, root included.
TEST_F(AccountServiceTest, AFailedWriteOfTheFileIsReportedAsAWriteFailure) {
  ASSERT_EQ(mkdir((path_ + ".tmp").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((path_ + ".tmp/inside").c_str(), 0700), 0);
  // The file's bytes before the attempt; comparing them afterwards shows the failed change left
  // the file whole.
  const std::string before = host_test::ReadFile(path_);
  LONG code = 0;
  Bstr text;
  EXPECT_EQ(service_->ChangePassword(Bstr(u"CORP").Get(), Bstr(u"alice").Get(),
                                     Bstr(u"Secret1!").Get(), Bstr(u"Next1!").Get(), text.Out(),
                                     &code),
            HRESULT_FROM_WIN32(ERROR_CANTWRITE));
  // The code carries the Win32 value itself, while the HRESULT wraps it with HRESULT_FROM_WIN32.
  EXPECT_EQ(code, ERROR_CANTWRITE);
  EXPECT_NE(code, kInvalidPassword);
  EXPECT_EQ(text.View(), u"The accounts file could not be changed.");
  EXPECT_EQ(host_test::ReadFile(path_), before);
  // The old password still validates after the failure.
  EXPECT_EQ(Validate("alice", u"Secret1!", "CORP"), S_OK);
}

// An unknown account costs the key derivation of a known one, with the iterations of new
// hashes, so the time of an answer does not tell which names exist.
TEST_F(AccountServiceTest, AnUnknownAccountRunsTheSameDerivationAsAKnownOne) {
  struct Case {
    const char* user;
    const char* domain;
  } cases[] = {{"alice", "CORP"}, {"nobody", "CORP"}, {"alice", "NOWHERE"}};
  for (const Case& c : cases) {
    // The counter is cumulative, so the difference is the work of one call: 1000 each time, the
    // fixture's iteration count.
    const uint64_t before = PasswordIterationsRunForTests();
    EXPECT_TRUE(FAILED(Validate(c.user, u"wrong", c.domain)));
    EXPECT_EQ(PasswordIterationsRunForTests() - before, 1000u) << c.user << "@" << c.domain;
  }
  const uint64_t before = PasswordIterationsRunForTests();
  LONG code = 0;
  Bstr text;
  EXPECT_TRUE(FAILED(service_->ChangePassword(Bstr(u"CORP").Get(), Bstr(u"nobody").Get(),
                                              Bstr(u"x").Get(), Bstr(u"y").Get(), text.Out(),
                                              &code)));
  // A change of password for an unknown account costs the same 1000 iterations.
  EXPECT_EQ(PasswordIterationsRunForTests() - before, 1000u);
}

TEST_F(AccountServiceTest, FileIsPrivateAndHoldsNoClearPassword) {
  struct stat st = {};
  ASSERT_EQ(stat(path_.c_str(), &st), 0);
  // Owner read and write only.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string bytes = host_test::ReadFile(path_);
  for (const char* clear : {"Secret1!", "Hunter2?"}) {
    EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
  }
  // Not as UTF-16 either.
  EXPECT_EQ(bytes.find(std::string("S\0e\0c\0r\0e\0t", 11)), std::string::npos);
  // Alice differs from the existing alice only in case.
  EXPECT_EQ(AddAccount(path_, "CORP", "Alice", u"again", 1000, now_),
            HRESULT_FROM_WIN32(183));  // exists already, whatever the case
}

TEST_F(AccountServiceTest, ServiceIsAbsentWithoutAnAccountsFile) {
  // With the service released and no accounts file configured, creation fails even while the class
  // is still registered.
  service_ = nullptr;
  SetAccountServiceConfig({});
  ComPtr<INTAuthentication> none;
  EXPECT_TRUE(FAILED(CoCreateInstance(CLSID_NTAuthentication, nullptr, CLSCTX_INPROC_SERVER,
                                      IidOf<INTAuthentication>(),
                                      none.ReleaseAndGetVoidAddress())));
  // Once the classes are revoked, creation fails with class-not-registered instead.
  RevokeHostClasses();
  EXPECT_EQ(CoCreateInstance(CLSID_NTAuthentication, nullptr, CLSCTX_INPROC_SERVER,
                             IidOf<INTAuthentication>(), none.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
}

TEST(AccountsFile, ReaderRefusesDamage) {
  const std::string salt(32, 'a');
  const std::string hash(64, 'b');
  // A version-1 header line, a domain line, and an account line with name, an iteration count of
  // 10, a 32-character salt, a 64-character hash and a final number; every line ends in a newline.
  const std::string good = "gatrix-accounts\t1\ndomain\tCORP\t0\naccount\talice\t10\t" + salt +
                           "\t" + hash + "\t5\n";
  AccountsData data;
  ASSERT_EQ(ParseAccountsFile(good, &data), S_OK);
  ASSERT_EQ(data.domains.size(), 1u);
  EXPECT_EQ(data.domains[0].accounts[0].iterations, 10u);
  // Formatting the parsed data gives back the same bytes, so parsing and formatting round-trip.
  EXPECT_EQ(FormatAccountsFile(data), good);

  // Besides the labelled cases, an account with zero iterations and an account line with an extra
  // empty field at its end are refused too.
  const std::string damaged[] = {
      "",                                                        // no header
      "gatrix-accounts\t2\n",                                    // unknown version
      good.substr(0, good.size() - 1),                           // cut before the last newline
      "gatrix-accounts\t1\naccount\talice\t10\t" + salt + "\t" + hash + "\t5\n",  // no domain
      "gatrix-accounts\t1\ndomain\tCORP\t-1\n",                  // negative age
      "gatrix-accounts\t1\ndomain\tCORP\t0\ndomain\tcorp\t0\n",  // duplicate domain
      "gatrix-accounts\t1\ndomain\t\t0\n",                       // empty name
      "gatrix-accounts\t1\ndomain\tC\xFFP\t0\n",                 // not UTF-8
      "gatrix-accounts\t1\ndomain\tCORP\t0\naccount\talice\t0\t" + salt + "\t" + hash + "\t5\n",
      "gatrix-accounts\t1\ndomain\tCORP\t0\naccount\talice\t10\t" + salt.substr(1) + "\t" + hash +
          "\t5\n",                                               // short salt
      "gatrix-accounts\t1\ndomain\tCORP\t0\naccount\talice\t10\t" + salt + "\t" + hash + "\t5\t\n",
      good + "account\tALICE\t10\t" + salt + "\t" + hash + "\t5\n",  // duplicate account
      "gatrix-accounts\t1\ndomain\tCORP\t99999999999999999999999\n",  // number too large
  };
  // data still holds the good file's domain when the loop starts, so an empty list after each
  // refusal shows the parser clears its output on failure.
  for (const std::string& bytes : damaged) {
    EXPECT_EQ(ParseAccountsFile(bytes, &data), STG_E_DOCFILECORRUPT) << bytes;
    EXPECT_TRUE(data.domains.empty());
  }
}

}  // namespace
