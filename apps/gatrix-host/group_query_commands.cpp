// `in-group USER GROUP`, `group-guid NAME` and `group-name GUID`: the manager's group answers
// for callers of the electronic signatures.
#include <cstdio>
#include <optional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/known_user.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/signature_session.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"

namespace {

// Shared by all three commands for a group the manager does not know; the exit code is
// kExitFailed.
int NoSuchGroup() {
  std::fputs("gatrix-host: no such group\n", stderr);
  return kExitFailed;
}

// Any other failing HRESULT is printed as text under the command's name.
int Failed(const char* command, HRESULT hr) {
  std::fprintf(stderr, "gatrix-host: %s: %s\n", command, ResultText(hr).c_str());
  return kExitFailed;
}

}  // namespace

int RunInGroupCommand(const HostOptions& options, const CommandArgs& args) {
  // kName is a static local, so the lambdas can use it without capturing it.
  static constexpr char kName[] = "in-group";
  return RunWithSignatures(options, kName, [&](IZARGatrix5* manager) {
    const HRESULT hr = manager->IsUserInGroup(BstrFromUtf8(args.at(0)).Get(),
                                              BstrFromUtf8(args.at(1)).Get());
    // IsUserInGroup answers E_INVALIDARG for an unknown group. It is tested before the general
    // failure test because it is itself a failure code.
    if (hr == E_INVALIDARG) return NoSuchGroup();
    if (FAILED(hr)) return Failed(kName, hr);
    // Nobody is a member of nothing: a name that is no user's is refused, as a group's is.
    if (hr != S_OK && !IsKnownUser(manager, args.at(0))) return RefuseUnknownUser();
    std::puts(hr == S_OK ? "member" : "not a member");
    return kExitDone;
  });
}

int RunGroupGuidCommand(const HostOptions& options, const CommandArgs& args) {
  static constexpr char kName[] = "group-guid";
  return RunWithSignatures(options, kName, [&](IZARGatrix5* manager) {
    GUID guid{};
    const HRESULT hr = manager->GroupNameToGUID(BstrFromUtf8(args.at(0)).Get(), &guid);
    // S_FALSE is a success code, so it is tested before FAILED; otherwise a missing group would
    // print the zeroed guid.
    if (hr == S_FALSE) return NoSuchGroup();
    if (FAILED(hr)) return Failed(kName, hr);
    std::printf("%s\n", FormatGuid(guid).c_str());
    return kExitDone;
  });
}

int RunGroupNameCommand(const HostOptions& options, const CommandArgs& args) {
  static constexpr char kName[] = "group-name";
  // The argument is parsed before the manager starts, so a malformed GUID gives a usage error
  // without any start-up.
  std::optional<GUID> guid = ParseGuid(args.at(0));
  if (!guid) {
    return SignatureUsageError(kName, "GUID: \"" + EscapeField(args.at(0)) +
                                          "\" is no braced GUID ({XXXXXXXX-XXXX-XXXX-XXXX-"
                                          "XXXXXXXXXXXX})");
  }
  return RunWithSignatures(options, kName, [&](IZARGatrix5* manager) {
    Bstr name;
    // The optional is known to hold a value here, so &*guid passes the parsed GUID's address.
    const HRESULT hr = manager->GroupGUIDToName(&*guid, name.Out());
    if (hr == S_FALSE) return NoSuchGroup();
    if (FAILED(hr)) return Failed(kName, hr);
    // The manager's UTF-16 name is converted to UTF-8 and escaped before printing.
    std::printf("%s\n", EscapeField(Utf8FromBstr(name.Get())).c_str());
    return kExitDone;
  });
}
