#include "apps/gatrix-host/manager_session.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "apps/gatrix-host/held_boxes.h"
#include "apps/gatrix-host/home_registry.h"
#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/login_attempts.h"
#include "apps/gatrix-host/manager_status.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/verify_outcome.h"
#include "host/framework.h"
#include "host/data_set_item.h"
#include "host/framework_windows.h"
#include "host/gdx_local.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extension.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_password_results.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/runtime.h"
#include "platform/modules/module.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/system/drive_paths.h"
#include "platform/ui/password_source.h"
#include "platform/ui/presenter.h"

namespace {

constexpr long kLoginOnline = 2;
constexpr long kLoginDisconnected = 3;
// The login check reads the provider from the host's login options.
constexpr LONG kProviderFromHostLogin = 1;

// Starts the manager the way the host's mode asks, up to its data set loaded and its nodes
// shown; FinishStart completes the start-up. Answers the start-up's result.
HRESULT StartManager(const HostOptions& options, IUnknown* manager, GdxLocal* local,
                     Framework* framework, bool* active) {
  if (options.standalone) {
    ComPtr<IGdxExtensionNoTQ> extension;
    if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
    const HRESULT hr = extension->Initialize(static_cast<IGdxConnect*>(local));
    if (FAILED(hr)) return hr;
    *active = hr == S_OK;
    return hr;
  }
  ComPtr<IGdxExtension> extension;
  if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
  HWND window = nullptr;
  if (framework->main_window() != nullptr) framework->main_window()->GetHwnd(&window);
  const HRESULT hr = extension->Initialize(framework->sink(), static_cast<IGdxExtensions*>(local),
                                           kNavigatorTab, window);
  if (FAILED(hr)) return hr;
  // An active manager is the navigator's "Access Control" root node; an inactive one adds none.
  *active = !framework->navigator()->Children(kNavigatorTab, 0).empty();
  return hr;
}

// The second step of the start-up, which StartManager leaves for after the login.
HRESULT FinishStart(const HostOptions& options, IUnknown* manager) {
  if (options.standalone) {
    ComPtr<IGdxExtensionNoTQ> extension;
    if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
    return extension->Initialize2();
  }
  ComPtr<IGdxExtension> extension;
  if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
  return extension->Initialize2();
}

GdxLocalOptions LocalOptions(const HostOptions& options) {
  GdxLocalOptions local_options;
  local_options.home = options.home;
  local_options.user = options.user;
  local_options.machine = HostMachineName();
  local_options.login_state = static_cast<LONG>(options.login_state);
  local_options.server = options.server.empty() ? local_options.machine : options.server;
  // The home's registry is loaded by now; the setting is the owner's, not the command line's.
  local_options.audit_enabled = HostAuditEnabled();
  return local_options;
}

// --user as a login gives it: LOGIN, or AUTHORITY\LOGIN for a Windows account.
struct LoginName {
  Bstr user;
  Bstr authority;  // empty without one
  bool has_authority = false;
};

LoginName SplitLoginName(const std::string& given) {
  const size_t slash = given.find('\\');
  LoginName name;
  name.has_authority = slash != std::string::npos;
  name.user = BstrFromUtf8(name.has_authority ? given.substr(slash + 1) : given);
  name.authority = BstrFromUtf8(name.has_authority ? given.substr(0, slash) : "");
  return name;
}

// What the login's check found. `started` false: its manager did not start, and `result` is the
// start-up's failure, `reason` the store's own words for it when the store gave any. `recorded`
// false: the attempt could not be counted or audited, `result` says why, and the login fails
// whatever the password. Else `result` is the check's answer (S_FALSE: disconnected too long).
struct LoginCheck {
  bool started = false;
  bool recorded = true;
  HRESULT result = E_FAIL;
  std::string reason;
};

// The login's check on a started manager and its login object: the attempt counted, a locked
// name refused unchecked, the password (and at login state 3 the time disconnected), and the
// name the user is mapped to. `local`'s store must be writable: a failed login is counted and
// audited by commands that only read too.
void CheckLoginOn(const HostOptions& options, const SecretText& password, GdxLocal* local,
                  IUnknown* manager, LoginCheck* check, std::string* mapped_user) {
  LoginName name = SplitLoginName(options.user);
  ComPtr<IZARGatrix5> gatrix;
  if (FAILED(ComQuery(manager, &gatrix))) {
    check->started = false;
    check->result = E_NOINTERFACE;
    return;
  }
  check->started = true;
  LoginAttempts attempts(*local, options.user, LoginAttempts::Kind::kLogin, HostAuditEnabled());
  bool refused = false;
  HRESULT hr = attempts.Begin(&refused);
  check->recorded = SUCCEEDED(hr);
  if (check->recorded) hr = refused ? ZAR_E_LOCKED_OUT : S_OK;
  if (check->recorded && !refused) {
    const HRESULT checked =
        gatrix->VerifyUserPassword(name.user.Get(), BstrFromUtf8(password.text).Get(),
                                   name.authority.Get(), kProviderFromHostLogin);
    const HRESULT recorded = attempts.Finish(checked, &hr);
    check->recorded = SUCCEEDED(recorded);
    if (!check->recorded) hr = recorded;
  }
  const bool passed = check->recorded && hr == S_OK;
  if (passed && name.has_authority) {
    BSTR mapped = Bstr(name.user.View()).Detach();
    if (gatrix->IsRemoteUserOnLocal(name.authority.Get(), &mapped) == S_OK) {
      name.user = Bstr::Attach(mapped);
    } else {
      SysFreeString(mapped);
    }
  }
  if (passed && options.login_state == kLoginDisconnected) {
    hr = gatrix->CanLogonDisconnected(name.user.Get());
    if (hr != S_OK) {
      const HRESULT audited = attempts.AuditFailure(LoginOutcomeText(hr));
      check->recorded = SUCCEEDED(audited);
      if (!check->recorded) hr = audited;
    }
  }
  check->result = hr;
  *mapped_user = Utf8FromBstr(name.user.Get());
}

// The login object of a login: the login's name without its authority is the user the store
// sees until the check has mapped it.
GdxLocalOptions LoginLocalOptions(const HostOptions& options) {
  GdxLocalOptions local_options = LocalOptions(options);
  local_options.user = Utf8FromBstr(SplitLoginName(options.user).user.Get());
  return local_options;
}

// The check for a command that does not run the manager itself: on a manager of its own,
// started stand-alone and shut down again. Its start-up never saves, and at its shut-down it
// saves nothing either (stand-alone, it has no user interface).
LoginCheck CheckLoginAlone(const HostOptions& options, const SecretText& password,
                           std::string* mapped_user) {
  LoginCheck check;
  *mapped_user = Utf8FromBstr(SplitLoginName(options.user).user.Get());
  ComPtr<GdxLocal> local;
  if (FAILED(check.result = GdxLocal::Create(LoginLocalOptions(options), &local))) return check;
  {
    ComPtr<IUnknown> manager;
    HRESULT hr = CoCreateInstance(CLSID_ZARGatrix, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  manager.ReleaseAndGetVoidAddress());
    ComPtr<IGdxExtensionNoTQ> extension;
    if (SUCCEEDED(hr) && FAILED(ComQuery(manager.Get(), &extension))) hr = E_NOINTERFACE;
    if (SUCCEEDED(hr)) {
      local->AddExtension(CLSID_ZARGatrix, manager.Get());
      hr = extension->Initialize(static_cast<IGdxConnect*>(local.Get()));
    }
    if (SUCCEEDED(hr)) {
      CheckLoginOn(options, password, local.Get(), manager.Get(), &check, mapped_user);
    } else {
      check.result = hr;
      check.reason = local->store().database().open_error();
    }
    local->Shutdown();
  }
  local.Reset();
  CoFreeUnusedLibraries();
  return check;
}

// The refusal of a start-up that failed, with the store's own reason when it gave one.
void ReportStartFailure(HRESULT result, const std::string& reason) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  const std::string text =
      reason.empty() ? ResultText(result) : EscapeField(reason) + " (" + code + ")";
  std::fprintf(stderr, "gatrix-host: the access-control manager did not start: %s\n",
               text.c_str());
}

// Says why the login did not pass; answers the exit code (kExitDone when it passed).
int ReportLogin(const LoginCheck& check) {
  if (!check.started) {
    // Not the login's outcome: the store or the extension failed before the check could ask.
    ReportStartFailure(check.result, check.reason);
    return kExitFailed;
  }
  if (!check.recorded) {
    std::fprintf(stderr, "gatrix-host: the login cannot be recorded in the store: %s\n",
                 ResultText(check.result).c_str());
    return kExitFailed;
  }
  if (check.result == S_OK) return kExitDone;
  std::fprintf(stderr, "gatrix-host: login failed: %s\n", LoginOutcomeText(check.result).c_str());
  return kExitLoginFailed;
}

// The login's password from the command's password source; kExitUsage after a message when
// there is none.
int ReadLoginPassword(const HostOptions& options, SecretText* password) {
  const std::string prompt = "Password for " + EscapeField(options.user) + ": ";
  if (options.passwords != nullptr && options.passwords->Read(prompt.c_str(), password)) {
    return kExitDone;
  }
  // Nobody to ask: main says how to give the password.
  if (options.passwords == nullptr || !options.passwords->missed()) {
    std::fprintf(stderr, "gatrix-host: the login needs the password of %s on standard input\n",
                 EscapeField(options.user).c_str());
  }
  return kExitUsage;
}

// The login a command's own manager performs, for RunManager. The check runs on that manager
// as soon as it holds the data set, before the rest of its start-up and the job: the data set
// is read once for both.
struct ManagerLogin {
  SecretText* password = nullptr;
  bool passed = false;
  // Set when the user is mapped to another name than the login's: the manager, which read the
  // data set as the login's name saw it, was shut down unused, and the command starts again as
  // this name.
  std::string run_as;
};

// Runs `job` on a manager started with its host objects; with `login`, that manager checks the
// login first. Answers the exit code.
int RunManager(const HostOptions& options, const ManagerJob& job, ManagerLogin* login) {
  ComPtr<GdxLocal> local;
  const GdxLocalOptions local_options =
      login != nullptr ? LoginLocalOptions(options) : LocalOptions(options);
  if (FAILED(GdxLocal::Create(local_options, &local))) {
    std::fputs("gatrix-host: cannot create the login object\n", stderr);
    return kExitFailed;
  }
  FrameworkConfig config;
  config.gdx_local = ComPtr<IUnknown>(static_cast<IGdxConnect*>(local.Get()));
  std::unique_ptr<Framework> framework;
  if (FAILED(Framework::Create(config, &framework))) {
    std::fputs("gatrix-host: cannot create the host framework\n", stderr);
    return kExitFailed;
  }
  SetCurrentFramework(framework.get());
  // The output pane's lines are messages to the person, like boxes: on the error stream, so
  // that standard output carries only the command's records.
  if (OutputWindow* output = framework->output_window()) {
    output->SetLineSink([](const std::u16string& tab, const std::string& line) {
      std::fprintf(stderr, "Output [%s] %s\n", EscapeField(tab).c_str(),
                   EscapeField(line).c_str());
    });
  }

  int exit_code = 0;
  {
    bool job_ran = false;
    HeldBoxes held;
    std::optional<PresenterScope> holding;
    if (login != nullptr) holding.emplace(held);
    ComPtr<IUnknown> manager;
    bool active = false;
    HRESULT hr = CoCreateInstance(CLSID_ZARGatrix, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  manager.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: cannot create the access-control manager: %s\n",
                   ResultText(hr).c_str());
      exit_code = kExitFailed;
    } else {
      local->AddExtension(CLSID_ZARGatrix, manager.Get());
      hr = StartManager(options, manager.Get(), local.Get(), framework.get(), &active);
      if (FAILED(hr)) {
        ReportStartFailure(hr, local->store().database().open_error());
        exit_code = kExitFailed;
      }
    }
    if (login != nullptr && exit_code == kExitDone) {
      LoginCheck check;
      std::string mapped_user;
      CheckLoginOn(options, *login->password, local.Get(), manager.Get(), &check, &mapped_user);
      login->password->Wipe();
      exit_code = ReportLogin(check);
      login->passed = exit_code == kExitDone;
      if (login->passed && mapped_user != local_options.user) login->run_as = mapped_user;
      // Whoever did not log in here saves nothing at the shut-down.
      if (!login->passed || !login->run_as.empty()) local->EndLogin();
    }
    holding.reset();
    const bool runs = exit_code == kExitDone && (login == nullptr || login->run_as.empty());
    if (runs) {
      held.ShowHeld();
      hr = FinishStart(options, manager.Get());
      if (FAILED(hr)) {
        ReportStartFailure(hr, "");
        exit_code = kExitFailed;
      } else {
        exit_code = job(manager.Get(), active);
        job_ran = true;
      }
    }
    // Shuts the manager down (also after a failed start) and lets go of it.
    local->Shutdown();
    // The shut-down saved last; the manager, still held here, answers for every save and for
    // damage met while the job ran. A failed start has said why already.
    if (job_ran) exit_code = ExitCodeAfterManager(manager.Get(), exit_code);
  }
  framework->Shutdown();
  SetCurrentFramework(nullptr);
  framework.reset();
  local.Reset();
  CoFreeUnusedLibraries();
  return exit_code;
}

// Whether the store holds a data set that the login's user opens. Without one, the first
// manager to start makes it and keeps the defaults as made, where a manager that reads them
// clears what a stored set never grants: so that the first command sees the data set as every
// later one does, the login's check then starts a manager of its own, which makes it.
bool DataSetStored(const HostOptions& options) {
  ComPtr<GdxLocal> local;
  if (FAILED(GdxLocal::Create(LoginLocalOptions(options), &local))) return false;
  ProjectStore& store = local->store();
  StoreItemRecord item;
  const bool stored = store.FindItem(kDataSetItemFolder, kDataSetItemName, &item) == S_OK &&
                      store.VersionSeenBy(item) != 0;
  local->Shutdown();
  return stored;
}

// The home's folder and registry, which every start-up needs first; false after a message.
bool PrepareHome(const HostOptions& options) {
  std::string error;
  if (!EnsureHomeFolder(options, &error) ||
      !LoadHomeRegistry(options, RegistrationKept::kSaved, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The host keeps what the extension wrote into the machine's settings; answers `exit_code`, or
// kExitFailed when the registry could not be saved.
int KeepHomeRegistry(int exit_code) {
  RegistryFileError file_error;
  if (RegistrySaveFile(&file_error) != ERROR_SUCCESS) {
    std::fprintf(stderr, "gatrix-host: %s\n", file_error.message.c_str());
    return kExitFailed;
  }
  return exit_code;
}

// The login on a manager of its own when `password` is given (CheckLoginAlone), then `job` as
// the name logged in, and the home's registry kept. A failed login leaves the registry as it
// was.
int RunAfterLoginAlone(const HostOptions& options, SecretText* password,
                       const LoggedInJob& job) {
  HostOptions logged_in = options;
  if (password != nullptr) {
    const LoginCheck check = CheckLoginAlone(options, *password, &logged_in.user);
    password->Wipe();
    if (int login = ReportLogin(check); login != kExitDone) return login;
  }
  return KeepHomeRegistry(job(logged_in));
}

}  // namespace

bool LogsIn(const HostOptions& options) {
  return options.login_state == kLoginOnline || options.login_state == kLoginDisconnected;
}

int RefuseWithoutLogin(const char* command) {
  std::fprintf(stderr, "gatrix-host: %s needs a logged-in user (--login-state 2 or 3)\n", command);
  return kExitFailed;
}

GdxLocal* RunningLogin() {
  Framework* framework = CurrentFramework();
  ComPtr<IGdxConnect> connect;
  if (framework == nullptr || FAILED(ComQuery(framework->gdx_local(), &connect))) return nullptr;
  // The framework holds it for as long as it runs.
  return dynamic_cast<GdxLocal*>(connect.Get());
}

std::string LoggedInUser(const HostOptions& options) {
  GdxLocal* login = RunningLogin();
  LONG state = 0;
  Bstr user, server, alias;
  if (login == nullptr ||
      FAILED(login->GetLoginState(&state, user.Out(), server.Out(), alias.Out()))) {
    return options.user;
  }
  return Utf8FromBstr(user.Get());
}

bool OpenStoreAsLoggedIn(const HostOptions& options, StoreUse use, ComPtr<GdxLocal>* local) {
  HostOptions as_user = options;
  as_user.user = LoggedInUser(options);
  std::string error;
  if (OpenHostStore(as_user, use, local, &error)) return true;
  std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
  return false;
}

int RunLoggedIn(const HostOptions& options, const LoggedInJob& job) {
  if (!PrepareHome(options)) return kExitFailed;
  if (!LogsIn(options)) return RunAfterLoginAlone(options, nullptr, job);
  SecretText password;
  if (int read = ReadLoginPassword(options, &password); read != kExitDone) return read;
  return RunAfterLoginAlone(options, &password, job);
}

int RunManagerLoggedIn(const HostOptions& logged_in, const ManagerJob& job) {
  return RunManager(logged_in, job, nullptr);
}

int RunWithManager(const HostOptions& options, const ManagerJob& job) {
  return RunWithManager(options, job, [](const HostOptions&, int exit_code) { return exit_code; });
}

int RunWithManager(const HostOptions& options, const ManagerJob& job, const AfterManagerJob& then) {
  const auto run_alone = [&](const HostOptions& logged_in) {
    return then(logged_in, RunManager(logged_in, job, nullptr));
  };
  if (!PrepareHome(options)) return kExitFailed;
  if (!LogsIn(options)) return RunAfterLoginAlone(options, nullptr, run_alone);
  SecretText password;
  if (int read = ReadLoginPassword(options, &password); read != kExitDone) return read;
  if (!DataSetStored(options)) return RunAfterLoginAlone(options, &password, run_alone);
  ManagerLogin login;
  login.password = &password;
  int exit_code = RunManager(options, job, &login);
  password.Wipe();
  // A failed login leaves the home's registry as it was.
  if (!login.passed) return exit_code;
  // The name the login is mapped to, as the login alone hands it on.
  HostOptions logged_in = options;
  logged_in.user = Utf8FromBstr(SplitLoginName(options.user).user.Get());
  if (!login.run_as.empty()) {
    logged_in.user = login.run_as;
    exit_code = RunManager(logged_in, job, nullptr);
  }
  return KeepHomeRegistry(then(logged_in, exit_code));
}
