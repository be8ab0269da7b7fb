/*
 * Serves INTAuthentication2 from the accounts file rather than the machine's accounts. Each object
 * copies the process-wide config at FinalConstruct, and every query re-reads the file through
 * Load, so changes by other processes show at once. Changes go through ChangeAccounts, which holds
 * the file's lock across read, change and write, and writes nothing when the change fails.
 * Failures keep a text in last_error_ for GetLastError and return HRESULT_FROM_WIN32 of the Win32
 * codes below. In ValidateUser and ChangePassword an unknown account costs one key derivation, as
 * a known one does.
 */
#include "host/account_service.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <mutex>

#include "hostapi/nt_authentication.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/system/host_files.h"

namespace {

// Win32 codes of the account functions; the service reports them in its error values.
constexpr uint32_t kErrorInvalidPassword = 86;
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr uint32_t kErrorNoSuchUser = 1317;
constexpr uint32_t kErrorPasswordRestriction = 1325;
constexpr uint32_t kErrorLogonFailure = 1326;
constexpr uint32_t kErrorNoSuchDomain = 1355;

// Guards g_config; SetAccountServiceConfig and GetAccountServiceConfig copy whole values under it,
// so a reader never sees a half-replaced config.
std::mutex g_config_mutex;
AccountServiceConfig g_config;

// A test can pin the clock through config.now; otherwise this is seconds since 1970 from the
// system clock.
int64_t Now(const AccountServiceConfig& config) {
  return config.now ? config.now() : static_cast<int64_t>(std::time(nullptr));
}

template <typename Change>
HRESULT ChangeAccounts(const std::string& path, Change change) {
  // Serialises read-change-write cycles of one accounts file among processes.
  HostFileLock lock(path);
  if (!lock.held()) return HRESULT_FROM_WIN32(ERROR_CANTOPEN);
  AccountsData data;
  if (HRESULT hr = ReadAccountsFile(path, &data); FAILED(hr)) return hr;
  if (HRESULT hr = change(&data); FAILED(hr)) return hr;
  return WriteAccountsFile(path, data);
}

std::string Utf8(BSTR text) { return Utf8FromBstr(text); }

// A null *out after conversion is reported as E_OUTOFMEMORY.
HRESULT PutBstr(std::string_view text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = BstrFromUtf8(text).Detach();
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR becomes an empty view, since SysStringLen of null is 0. The length comes from the
// BSTR, so embedded zero units stay in the password.
std::u16string_view Units(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

class NTAuthentication : public ComObject<NTAuthentication, INTAuthentication2> {
 public:
  static constexpr bool kAggregatable = false;

  // Copies the config once: a later SetAccountServiceConfig affects only objects created after it.
  // Without an accounts path, creation fails with E_FAIL.
  HRESULT FinalConstruct() {
    config_ = GetAccountServiceConfig();
    if (config_.accounts_path.empty()) return E_FAIL;
    if (config_.local_name.empty()) {
      char name[256] = {};
      // The buffer is zeroed and gethostname may fill all but its last byte, so the name always
      // ends in a zero; if the call fails, the name is localhost.
      config_.local_name = gethostname(name, sizeof name - 1) == 0 ? name : "localhost";
    }
    return S_OK;
  }
  // Lets callers of the older INTAuthentication reach this same object; any other extra IID gets
  // nullptr.
  IUnknown* QueryExtraInterface(REFIID riid) {
    if (IsEqualIID(riid, IidOf<INTAuthentication>())) {
      return static_cast<INTAuthentication*>(this);
    }
    return nullptr;
  }

  HRESULT GetLocalName(BSTR* name) override { return PutBstr(config_.local_name, name); }

  HRESULT GetDomainInfo(BSTR* domain, BSTR* server) override {
    if (domain == nullptr || server == nullptr) return E_POINTER;
    *domain = *server = nullptr;
    AccountsData data;
    if (HRESULT hr = Load(&data); FAILED(hr)) return hr;
    // A configured default domain is returned as is, even when the file has no domain of that
    // name; only without one does the file's first domain stand in.
    std::string name = config_.default_domain;
    if (name.empty()) {
      if (data.domains.empty()) return Fail(kErrorNoSuchDomain, "There is no domain.");
      name = data.domains.front().name;
    }
    if (HRESULT hr = PutBstr(name, domain); FAILED(hr)) return hr;
    // The domain lists its own accounts: a server named like the computer would list the
    // computer's accounts whenever a domain carries the computer's name.
    return PutBstr(name, server);
  }

  // Pages through account names in file order: *cookie is the index of the first name to return
  // and comes back as the index after the last one returned. With 250 accounts and a page of 100,
  // cookies 0, 100 and 200 give 100, 100 and 50 names, and *more is 1, 1, then 0; a cookie of 250
  // gives an empty array, and one above 250 gives E_INVALIDARG.
  HRESULT EnumAccounts(BSTR source, LONG* cookie, LONG* more, VARIANT* names) override {
    if (cookie == nullptr || more == nullptr || names == nullptr) return E_POINTER;
    *more = 0;
    VariantInit(names);
    AccountsData data;
    if (HRESULT hr = Load(&data); FAILED(hr)) return hr;
    DomainRecord* domain = DomainOfSource(&data, Utf8(source));
    if (domain == nullptr) return Fail(kErrorNoSuchDomain, "The domain or server is unknown.");
    const size_t total = domain->accounts.size();
    if (*cookie < 0 || static_cast<size_t>(*cookie) > total) return E_INVALIDARG;
    const size_t first = static_cast<size_t>(*cookie);
    // A page size of zero or less falls back to 100.
    const size_t page = static_cast<size_t>(config_.page_size > 0 ? config_.page_size : 100);
    const size_t count = std::min(page, total - first);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(count));
    if (array == nullptr) return E_OUTOFMEMORY;
    for (size_t i = 0; i < count; ++i) {
      Bstr name = BstrFromUtf8(domain->accounts[first + i].name);
      LONG index = static_cast<LONG>(i);
      if (HRESULT hr = SafeArrayPutElement(array, &index, name.Get()); FAILED(hr)) {
        // SafeArrayPutElement stores a copy of each name, so the Bstr frees its own; destroying
        // the array frees the copies already stored.
        SafeArrayDestroy(array);
        return hr;
      }
    }
    names->vt = VT_ARRAY | VT_BSTR;
    names->parray = array;
    *cookie = static_cast<LONG>(first + count);
    *more = first + count < total ? 1 : 0;
    return S_OK;
  }

  // Reports only whether the name exists in the domain the authority stands for; no password is
  // checked.
  HRESULT CheckAccount(BSTR authority, BSTR login) override {
    AccountsData data;
    if (HRESULT hr = Load(&data); FAILED(hr)) return hr;
    DomainRecord* domain = DomainOfSource(&data, Utf8(authority));
    if (domain == nullptr) return Fail(kErrorNoSuchDomain, "The domain is unknown.");
    if (FindAccount(domain, Utf8(login)) == nullptr) {
      return Fail(kErrorNoSuchUser, "The account does not exist.");
    }
    return S_OK;
  }

  HRESULT ValidateUser(BSTR user, BSTR password, BSTR domain_name) override {
    AccountsData data;
    if (HRESULT hr = Load(&data); FAILED(hr)) return hr;
    // domain_name may be empty or the computer name to mean the default domain, as DomainOfSource
    // decides.
    AccountRecord* account = Find(&data, domain_name, user);
    // One answer for an unknown account and a wrong password, as a logon does, after the same
    // work, so that the time taken does not tell which names exist.
    if (account == nullptr) SpendCheckOfUnknownAccount(Units(password));
    if (account == nullptr || !AccountPasswordMatches(Units(password), *account)) {
      return Fail(kErrorLogonFailure, "The user name or password is incorrect.");
    }
    return S_OK;
  }

  HRESULT GetLastError(BSTR* text) override { return PutBstr(last_error_, text); }

  // The old password is checked and the new hash written within ChangeAccounts, under one lock, so
  // no other process can change the account between them. Any refusal in the lambda returns a
  // failure, so nothing is written.
  HRESULT ChangePassword(BSTR domain_name, BSTR user, BSTR old_password, BSTR new_password,
                         BSTR* error_text, LONG* error_value) override {
    if (error_text == nullptr || error_value == nullptr) return E_POINTER;
    *error_text = nullptr;
    *error_value = 0;
    uint32_t code = 0;
    const char* text = "";
    // Taken once, before the lock, so the age check and the new last_change use the same time.
    const int64_t now = Now(config_);
    HRESULT hr = ChangeAccounts(config_.accounts_path, [&](AccountsData* data) -> HRESULT {
      DomainRecord* domain = DomainOfSource(data, Utf8(domain_name));
      AccountRecord* account = domain ? FindAccount(domain, Utf8(user)) : nullptr;
      if (account == nullptr) {
        SpendCheckOfUnknownAccount(Units(old_password));
        code = kErrorNoSuchUser;
        text = "The account does not exist.";
      } else if (!AccountPasswordMatches(Units(old_password), *account)) {
        code = kErrorInvalidPassword;
        text = "The old password is not correct.";
      } else if (now - account->last_change < domain->min_password_age) {
        code = kErrorPasswordRestriction;
        text = "The password was changed too recently.";
      }
      if (code != 0) return HRESULT_FROM_WIN32(code);
      // A failure here leaves code at 0, so it is reported below like a file failure.
      if (HRESULT set = SetAccountPassword(Units(new_password), config_.iterations, account);
          FAILED(set)) {
        return set;
      }
      account->last_change = now;
      return S_OK;
    });
    if (SUCCEEDED(hr)) return S_OK;
    if (code == 0) {
      // The file could not be read or written: say so, never "wrong password".
      const auto bits = static_cast<uint32_t>(hr);
      // Keeps the Win32 code of a Win32-facility HRESULT: 0x80070005 has facility 7 and gives 5.
      // Any other facility, as with E_FAIL's 0x80004005 (facility 0), becomes ERROR_CANTWRITE.
      code = ((bits >> 16) & 0x1FFF) == FACILITY_WIN32 ? bits & 0xFFFF
                                                       : static_cast<uint32_t>(ERROR_CANTWRITE);
      text = "The accounts file could not be changed.";
    }
    *error_value = static_cast<LONG>(code);
    // Fail keeps the text for GetLastError; its return value is not needed, since hr is returned.
    Fail(code, text);
    PutBstr(text, error_text);
    return hr;
  }

  // Only the minimum age comes from the file; length, maximum age and history are reported as 0.
  HRESULT GetDomainPasswordPolicy(BSTR domain_name, LONG* min_length, LONG* max_age,
                                  LONG* min_age, LONG* history_length) override {
    if (!min_length || !max_age || !min_age || !history_length) return E_POINTER;
    AccountsData data;
    if (HRESULT hr = Load(&data); FAILED(hr)) return hr;
    DomainRecord* domain = DomainOfSource(&data, Utf8(domain_name));
    if (domain == nullptr) return Fail(kErrorNoSuchDomain, "The domain is unknown.");
    *min_length = 0;
    *max_age = 0;
    *min_age = static_cast<LONG>(domain->min_password_age);
    *history_length = 0;
    return S_OK;
  }

  HRESULT GetAccountPasswordInfo(BSTR user, BSTR domain_name, LONG* never_expires,
                                 DATE* last_changed, LONG* age) override {
    if (!never_expires || !last_changed || !age) return E_POINTER;
    AccountsData data;
    if (HRESULT hr = Load(&data); FAILED(hr)) return hr;
    AccountRecord* account = Find(&data, domain_name, user);
    if (account == nullptr) return Fail(kErrorNoSuchUser, "The account does not exist.");
    // A last_change in the future gives an age of 0, and an age above 0x7FFFFFFF seconds is
    // clamped to fit the LONG. Example date: a last_change of 86400 gives 25569 + 1 = 25570.0.
    const int64_t seconds = std::max<int64_t>(0, Now(config_) - account->last_change);
    *never_expires = 1;
    // Days since 30 December 1899, the automation date's epoch, in UTC.
    *last_changed = 25569.0 + static_cast<double>(account->last_change) / 86400.0;
    *age = static_cast<LONG>(std::min<int64_t>(seconds, 0x7FFFFFFF));
    return S_OK;
  }

 private:
  // Every call re-reads the file; a failure also keeps the reader's problem text for GetLastError.
  HRESULT Load(AccountsData* data) {
    std::string problem;
    HRESULT hr = ReadAccountsFile(config_.accounts_path, data, &problem);
    if (FAILED(hr)) last_error_ = "The accounts file cannot be read: " + problem + ".";
    return hr;
  }

  // Derives a key as a check of a known account's password would, with the iterations of new
  // hashes: accounts are hashed with that count unless made by an older setting.
  void SpendCheckOfUnknownAccount(std::u16string_view password) const {
    // The match result is discarded; only the derivation with the configured iterations matters.
    AccountRecord unknown;
    unknown.iterations = config_.iterations;
    AccountPasswordMatches(password, unknown);
  }

  // Overwrites last_error_, so GetLastError reports only the latest failure; a success leaves it
  // unchanged.
  HRESULT Fail(uint32_t code, std::string text) {
    last_error_ = std::move(text);
    return HRESULT_FROM_WIN32(code);
  }

  // A domain name, or the computer or server name that stands for the default domain.
  DomainRecord* DomainOfSource(AccountsData* data, const std::string& source) {
    // An exact domain name wins first, so a domain named like the computer is found as itself. An
    // empty or local name gives the configured default domain only (nullptr if the file lacks it);
    // with no default, it gives the first domain.
    if (DomainRecord* domain = FindDomain(data, source)) return domain;
    if (source.empty() || source == config_.local_name) {
      if (!config_.default_domain.empty()) return FindDomain(data, config_.default_domain);
      if (!data->domains.empty()) return &data->domains.front();
    }
    return nullptr;
  }

  AccountRecord* Find(AccountsData* data, BSTR domain_name, BSTR user) {
    DomainRecord* domain = DomainOfSource(data, Utf8(domain_name));
    return domain ? FindAccount(domain, Utf8(user)) : nullptr;
  }

  AccountServiceConfig config_;
  std::string last_error_;
};

}  // namespace

// Objects already created keep the config they copied.
void SetAccountServiceConfig(AccountServiceConfig config) {
  std::lock_guard<std::mutex> lock(g_config_mutex);
  g_config = std::move(config);
}

// Returns a copy, which callers may keep after the lock is released.
AccountServiceConfig GetAccountServiceConfig() {
  std::lock_guard<std::mutex> lock(g_config_mutex);
  return g_config;
}

HRESULT CreateNTAuthentication(IUnknown* outer, REFIID riid, void** object) {
  return NTAuthentication::CreateInstance(outer, riid, object);
}

std::string AccountsFilePath(const std::string& home) { return home + "/accounts"; }

// Names are checked before the file is locked or read. An existing account makes the change fail,
// so ChangeAccounts writes nothing, not even a domain just added for it.
HRESULT AddAccount(const std::string& path, std::string_view domain_name, std::string_view name,
                   std::u16string_view password, uint32_t iterations, int64_t now) {
  if (!IsValidAccountName(domain_name) || !IsValidAccountName(name)) return E_INVALIDARG;
  return ChangeAccounts(path, [&](AccountsData* data) -> HRESULT {
    DomainRecord* domain = FindDomain(data, domain_name);
    if (domain == nullptr) {
      data->domains.push_back(DomainRecord{std::string(domain_name), 0, {}});
      domain = &data->domains.back();
    }
    if (FindAccount(domain, name) != nullptr) return HRESULT_FROM_WIN32(kErrorAlreadyExists);
    AccountRecord account;
    account.name = std::string(name);
    // last_change is the caller's now, so the minimum age counts from the account's creation.
    account.last_change = now;
    if (HRESULT hr = SetAccountPassword(password, iterations, &account); FAILED(hr)) return hr;
    domain->accounts.push_back(std::move(account));
    return S_OK;
  });
}

HRESULT SetDomainMinimumPasswordAge(const std::string& path, std::string_view domain_name,
                                    int64_t seconds) {
  // The range keeps the value inside a LONG, which GetDomainPasswordPolicy hands out.
  if (seconds < 0 || seconds > 0x7FFFFFFF) return E_INVALIDARG;
  return ChangeAccounts(path, [&](AccountsData* data) -> HRESULT {
    DomainRecord* domain = FindDomain(data, domain_name);
    // Unlike AddAccount, this never creates a missing domain.
    if (domain == nullptr) return HRESULT_FROM_WIN32(kErrorNoSuchDomain);
    domain->min_password_age = seconds;
    return S_OK;
  });
}
