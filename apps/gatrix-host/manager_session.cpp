#include "apps/gatrix-host/manager_session.h"

#include <cstdio>
#include <memory>
#include <string>

#include "apps/gatrix-host/home_registry.h"
#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/login_attempts.h"
#include "apps/gatrix-host/manager_status.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/verify_outcome.h"
#include "host/framework.h"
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

namespace {

constexpr long kLoginOnline = 2;
constexpr long kLoginDisconnected = 3;
// The login check reads the provider from the host's login options.
constexpr LONG kProviderFromHostLogin = 1;

// Starts the manager the way the host's mode asks; answers the start-up's result.
HRESULT StartManager(const HostOptions& options, IUnknown* manager, GdxLocal* local,
                     Framework* framework, bool* active) {
  if (options.standalone) {
    ComPtr<IGdxExtensionNoTQ> extension;
    if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
    const HRESULT hr = extension->Initialize(static_cast<IGdxConnect*>(local));
    if (FAILED(hr)) return hr;
    *active = hr == S_OK;
    return extension->Initialize2();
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

// The login's check on a manager of its own, started stand-alone and shut down again before the
// command's start-up: the attempt counted, a locked name refused unchecked, the password (and at
// login state 3 the time disconnected), and the name the user is mapped to. Its login object
// opens the store for writing whatever the command's own use of it: a failed login is counted
// and audited by commands that only read too.
LoginCheck CheckLogin(const HostOptions& options, const SecretText& password,
                      std::string* mapped_user) {
  const size_t slash = options.user.find('\\');
  const bool has_authority = slash != std::string::npos;
  Bstr user = BstrFromUtf8(has_authority ? options.user.substr(slash + 1) : options.user);
  const Bstr authority = BstrFromUtf8(has_authority ? options.user.substr(0, slash) : "");
  GdxLocalOptions local_options = LocalOptions(options);
  local_options.user = Utf8FromBstr(user.Get());
  LoginCheck check;
  ComPtr<GdxLocal> local;
  if (FAILED(check.result = GdxLocal::Create(local_options, &local))) return check;
  {
    ComPtr<IUnknown> manager;
    HRESULT hr = CoCreateInstance(CLSID_ZARGatrix, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  manager.ReleaseAndGetVoidAddress());
    ComPtr<IGdxExtensionNoTQ> extension;
    ComPtr<IZARGatrix5> gatrix;
    if (SUCCEEDED(hr) && (FAILED(ComQuery(manager.Get(), &extension)) ||
                          FAILED(ComQuery(manager.Get(), &gatrix)))) {
      hr = E_NOINTERFACE;
    }
    if (SUCCEEDED(hr)) {
      local->AddExtension(CLSID_ZARGatrix, manager.Get());
      hr = extension->Initialize(static_cast<IGdxConnect*>(local.Get()));
    }
    check.started = SUCCEEDED(hr);
    if (!check.started) check.reason = local->store().database().open_error();
    LoginAttempts attempts(*local.Get(), options.user, LoginAttempts::Kind::kLogin,
                           HostAuditEnabled());
    bool refused = false;
    if (check.started) {
      hr = attempts.Begin(&refused);
      check.recorded = SUCCEEDED(hr);
      if (check.recorded) hr = refused ? ZAR_E_LOCKED_OUT : S_OK;
    }
    if (check.started && check.recorded && !refused) {
      const HRESULT checked = gatrix->VerifyUserPassword(
          user.Get(), BstrFromUtf8(password.text).Get(), authority.Get(), kProviderFromHostLogin);
      const HRESULT recorded = attempts.Finish(checked, &hr);
      check.recorded = SUCCEEDED(recorded);
      if (!check.recorded) hr = recorded;
    }
    const bool passed = check.started && check.recorded && hr == S_OK;
    if (passed && has_authority) {
      BSTR mapped = Bstr(user.View()).Detach();
      if (gatrix->IsRemoteUserOnLocal(authority.Get(), &mapped) == S_OK) {
        user = Bstr::Attach(mapped);
      } else {
        SysFreeString(mapped);
      }
    }
    if (passed && options.login_state == kLoginDisconnected) {
      hr = gatrix->CanLogonDisconnected(user.Get());
      if (hr != S_OK) {
        const HRESULT audited = attempts.AuditFailure(LoginOutcomeText(hr));
        check.recorded = SUCCEEDED(audited);
        if (!check.recorded) hr = audited;
      }
    }
    check.result = hr;
    local->Shutdown();
  }
  local.Reset();
  CoFreeUnusedLibraries();
  *mapped_user = Utf8FromBstr(user.Get());
  return check;
}

int RunManager(const HostOptions& options, const ManagerJob& job) {
  ComPtr<GdxLocal> local;
  if (FAILED(GdxLocal::Create(LocalOptions(options), &local))) {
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
    ComPtr<IUnknown> manager;
    HRESULT hr = CoCreateInstance(CLSID_ZARGatrix, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  manager.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: cannot create the access-control manager: %s\n",
                   ResultText(hr).c_str());
      exit_code = 1;
    } else {
      local->AddExtension(CLSID_ZARGatrix, manager.Get());
      bool active = false;
      hr = StartManager(options, manager.Get(), local.Get(), framework.get(), &active);
      if (FAILED(hr)) {
        std::fprintf(stderr, "gatrix-host: the access-control manager did not start: %s\n",
                     ResultText(hr).c_str());
        exit_code = 1;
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

// Logs the user in as a host's login does: the password from the command's password source,
// then the check. Answers the exit code; `*user` becomes the name the command runs as.
int LogIn(const HostOptions& options, std::string* user) {
  SecretText password;
  const std::string prompt = "Password for " + EscapeField(options.user) + ": ";
  if (options.passwords == nullptr || !options.passwords->Read(prompt.c_str(), &password)) {
    // Nobody to ask: main says how to give the password.
    if (options.passwords == nullptr || !options.passwords->missed()) {
      std::fprintf(stderr, "gatrix-host: the login needs the password of %s on standard input\n",
                   EscapeField(options.user).c_str());
    }
    return kExitUsage;
  }
  const LoginCheck check = CheckLogin(options, password, user);
  password.Wipe();
  if (!check.started) {
    // Not the login's outcome: the store or the extension failed before the check could ask.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(check.result));
    const std::string text = check.reason.empty()
                                 ? ResultText(check.result)
                                 : EscapeField(check.reason) + " (" + code + ")";
    std::fprintf(stderr, "gatrix-host: the access-control manager did not start: %s\n",
                 text.c_str());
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

}  // namespace

bool LogsIn(const HostOptions& options) {
  return options.login_state == kLoginOnline || options.login_state == kLoginDisconnected;
}

int RefuseWithoutLogin(const char* command) {
  std::fprintf(stderr, "gatrix-host: %s needs a logged-in user (--login-state 2 or 3)\n", command);
  return kExitFailed;
}

std::string LoggedInUser(const HostOptions& options) {
  Framework* framework = CurrentFramework();
  ComPtr<IGdxConnect> connect;
  if (framework == nullptr || FAILED(ComQuery(framework->gdx_local(), &connect))) {
    return options.user;
  }
  LONG state = 0;
  Bstr user, server, alias;
  if (FAILED(connect->GetLoginState(&state, user.Out(), server.Out(), alias.Out()))) {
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
  std::string error;
  if (!EnsureHomeFolder(options, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  if (!LoadHomeRegistry(options, RegistrationKept::kSaved, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  RegistryFileError file_error;
  HostOptions logged_in = options;
  if (LogsIn(options)) {
    const int login = LogIn(options, &logged_in.user);
    if (login != kExitDone) return login;
  }
  const int exit_code = job(logged_in);
  // The host keeps what the extension wrote into the machine's settings.
  if (RegistrySaveFile(&file_error) != ERROR_SUCCESS) {
    std::fprintf(stderr, "gatrix-host: %s\n", file_error.message.c_str());
    return kExitFailed;
  }
  return exit_code;
}

int RunManagerLoggedIn(const HostOptions& logged_in, const ManagerJob& job) {
  return RunManager(logged_in, job);
}

int RunWithManager(const HostOptions& options, const ManagerJob& job) {
  return RunLoggedIn(options,
                     [&](const HostOptions& logged_in) { return RunManager(logged_in, job); });
}
